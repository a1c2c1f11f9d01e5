#include "app/run.h"

#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/config_thread.h"
#include "app/dispatch/dispatch_command.h"
#include "app/run_events.h"
#include "app/services.h"
#include "app/setup.h"
#include "files/given_paths.h"
#include "platform/os/fatal.h"
#include "platform/os/process_end.h"
#include "shell/desk_backdrop.h"
#include "shell/icon_scheme.h"
#include "shell/paste_list.h"

namespace corvastel::app {

void run(platform::LaunchCommand launch) {
  platform::AppBuilder builder;
  builder.launch = std::move(launch);
  register_services(builder);
  // The paths the listings give the pages, and the only ones with images.
  auto given = std::make_shared<files::GivenPaths>();
  builder.path_routes.push_back(shell::icon_route(given));
  auto backdrop = std::make_shared<shell::DeskBackdrop>();
  builder.path_routes.push_back(shell::backdrop_route(backdrop));
  builder.state.push_back([](platform::App& app) { register_app_state(app.states()); });
  builder.state.push_back([backdrop](platform::App& app) { app.states().manage(backdrop); });
  builder.state.push_back([given](platform::App& app) { app.states().manage(given); });
  builder.state.push_back(
      [](platform::App& app) { app.states().manage(std::make_shared<shell::PasteList>()); });
  builder.command_handler = [](platform::App& app, platform::Invocation invocation) {
    return dispatch::dispatch_command(app, std::move(invocation));
  };
  builder.setup = setup_app;

  platform::Context context = make_context_on_config_thread();
  run_until_exit(std::move(builder), std::move(context), on_run_event);
}

void run_until_exit(platform::AppBuilder builder, platform::Context context,
                    std::function<void(platform::App&, platform::RunEvent&)> on_run_event) {
  std::string error;
  std::unique_ptr<platform::App> app =
      platform::App::build(std::move(builder), std::move(context), &error);
  if (!app) platform::fatal("kunde inte starta Corvastel: " + error);

  const int code = app->run(std::move(on_run_event));
  // The exit steps have run. Threads that emit events or wait on the main
  // thread may still hold the application, so it stays as it is: tearing it
  // down could crash them or wait for them forever.
  platform::end_process(code);
}

}  // namespace corvastel::app
