#include "app/services.h"

#include <chrono>
#include <thread>

#include "app/second_instance.h"
#include "app/updater_operations.h"
#include "platform/desktop/default_handler.h"
#include "platform/desktop/folder_picker.h"
#include "platform/os/single_instance_service.h"

namespace corvastel::app {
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

// Reads an optional text argument; answers false when it is there but not text.
bool optional_text(const platform::Json& args, const char* key, std::string& out) {
  const auto value = args.find(key);
  if (value == args.end() || value->is_null()) return true;
  if (!value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}

// The folder picker: the desktop's chooser for one folder, answered with its
// path or null when the user cancels. Only folders are asked for.
void open_folder_dialog(platform::App&, const std::string&, const platform::Json& args,
                        std::shared_ptr<platform::Responder> responder) {
  if (!args.is_object()) return responder->reject("dialog:open needs an object of options");
  const auto directory = args.find("directory");
  if (directory == args.end() || !directory->is_boolean() || !directory->get<bool>())
    return responder->reject("dialog:open only picks folders: directory must be true");
  platform::FolderPickerRequest request;
  if (!optional_text(args, "title", request.title))
    return responder->reject("dialog:open: title must be text");
  if (!optional_text(args, "defaultPath", request.start_folder))
    return responder->reject("dialog:open: defaultPath must be text");
  platform::pick_folder(request, [responder](std::optional<std::string> folder) {
    if (folder)
      responder->resolve(*folder);
    else
      responder->resolve(nullptr);
  });
}

platform::Service service_named(std::string name) {
  platform::Service service;
  service.name = std::move(name);
  return service;
}

// A page's restart (after an update is installed): the exit path runs, then
// the same command line starts again.
void restart(platform::App& app, const std::string&, const platform::Json&,
             std::shared_ptr<platform::Responder> responder) {
  responder->resolve(nullptr);
  // The answer leaves on the main loop's next turns; the process is replaced
  // only after that, so the page's call does not end in a broken connection.
  app.runtime().spawn([&app] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    app.request_exit(platform::kRestartExitCode);
  });
}

// The folders the pages may name. Only the application's data folder, where
// the documents are, which the settings page shows: taken from where the
// store keeps them, so it names the folder the environment chose.
void resolve_directory(platform::App& app, const std::string&, const platform::Json& args,
                       std::shared_ptr<platform::Responder> responder) {
  const auto directory = args.find("directory");
  if (directory == args.end() || *directory != "appData")
    return responder->reject("path:resolve_directory knows only the directory appData");
  const auto folder = app.app_data_dir();
  if (!folder) return responder->reject("the application's data folder cannot be found");
  responder->resolve(*folder);
}

void autostart_is_enabled(platform::App& app, const std::string&, const platform::Json&,
                          std::shared_ptr<platform::Responder> responder) {
  responder->resolve(autostart_service(app).is_enabled());
}

void autostart_enable(platform::App& app, const std::string&, const platform::Json&,
                      std::shared_ptr<platform::Responder> responder) {
  if (auto error = autostart_service(app).enable()) return responder->reject(*error);
  responder->resolve(nullptr);
}

void autostart_disable(platform::App& app, const std::string&, const platform::Json&,
                       std::shared_ptr<platform::Responder> responder) {
  if (auto error = autostart_service(app).disable()) return responder->reject(*error);
  responder->resolve(nullptr);
}

}  // namespace

platform::Autostart autostart_service(const platform::App& app) {
  // The path read at start: once the file has been replaced (a package
  // upgrade, an update not yet restarted) the process's own link names the
  // replaced image, "... (deleted)", which no session can start.
  return platform::Autostart::in_user_config(app.context().identifier, app.context().product_name,
                                             app.launch().executable, {"--autostart"});
}

void register_services(platform::AppBuilder& builder) {
  builder.services.push_back(
      platform::single_instance_service([](platform::App& app, platform::Launch launch) {
        on_second_instance(app, launch.arguments, launch.working_folder);
      }));
  builder.services.push_back(service_named("opener"));
  builder.operations.emplace_back("opener:open_url", open_url);
  builder.services.push_back(service_named("dialog"));
  builder.operations.emplace_back("dialog:open", open_folder_dialog);
  register_updater_operations(builder, builder.launch.executable);
  builder.services.push_back(service_named("process"));
  builder.operations.emplace_back("process:restart", restart);
  builder.services.push_back(service_named("path"));
  builder.operations.emplace_back("path:resolve_directory", resolve_directory);
  builder.services.push_back(service_named("autostart"));
  builder.operations.emplace_back("autostart:is_enabled", autostart_is_enabled);
  builder.operations.emplace_back("autostart:enable", autostart_enable);
  builder.operations.emplace_back("autostart:disable", autostart_disable);
}

}  // namespace corvastel::app
