#include "app/services.h"

#include "app/second_instance.h"
#include "platform/default_handler.h"
#include "platform/single_instance_service.h"

namespace corvastel_lib {
namespace {

// Opens an address with the user's default handler, inside the opener's scope.
void open_url(platform::App& app, const std::string&, const platform::Json& args,
              std::shared_ptr<platform::Responder> responder) {
  const auto url = args.find("url");
  if (url == args.end() || !url->is_string()) return responder->reject("open_url needs a url");
  const std::string address = url->get<std::string>();
  if (!app.context().grant.opener_allows(address))
    return responder->reject("the address " + address + " is outside the opener's scope");
  if (auto failure = platform::open_with_default_handler(address))
    return responder->reject(*failure);
  responder->resolve(nullptr);
}

platform::Service service_named(std::string name) {
  platform::Service service;
  service.name = std::move(name);
  return service;
}

}  // namespace

void register_services(platform::AppBuilder& builder) {
  builder.services.push_back(
      platform::single_instance_service([](platform::App& app, platform::Launch launch) {
        on_second_instance(app, launch.arguments, launch.working_folder);
      }));
  builder.services.push_back(service_named("opener"));
  builder.operations.emplace_back("opener:open_url", open_url);
  // The dialogs, the updater, process control and start with the session do
  // their work as their subsystems arrive; their places in the order are kept.
  builder.services.push_back(service_named("dialog"));
  builder.services.push_back(service_named("updater"));
  builder.services.push_back(service_named("process"));
  builder.services.push_back(service_named("autostart"));
}

}  // namespace corvastel_lib
