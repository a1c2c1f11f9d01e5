#include "app/services.h"

#include <gio/gio.h>

#include "platform/gobject_ptr.h"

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
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &raw)) {
    platform::GErrorPtr error(raw);
    return responder->reject(error ? error->message : "the address cannot be opened");
  }
  responder->resolve(nullptr);
}

}  // namespace

void register_services(platform::AppBuilder& builder) {
  // The single-instance guard, dialogs, updater, process control and start
  // with the session arrive with their own subsystems.
  builder.operations.emplace_back("opener:open_url", open_url);
}

}  // namespace corvastel_lib
