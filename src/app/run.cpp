#include "app/run.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/config_thread.h"
#include "app/dispatch/dispatch_command.h"
#include "app/run_events.h"
#include "app/services.h"
#include "app/setup.h"
#include "platform/app.h"
#include "platform/fatal.h"

namespace corvastel_lib {

void run() {
  platform::AppBuilder builder;
  register_services(builder);
  builder.state.push_back(
      [](platform::App& app) { app.states().manage(std::make_shared<AppState>()); });
  builder.command_handler = [](platform::App& app, platform::Invocation invocation) {
    return dispatch_command(app, std::move(invocation));
  };
  builder.setup = setup_app;

  platform::Context context = make_context_on_config_thread();

  std::string error;
  std::unique_ptr<platform::App> app =
      platform::App::build(std::move(builder), std::move(context), &error);
  if (!app) platform::fatal("kunde inte starta Corvastel: " + error);

  const int code = app->run(on_run_event);
  app.reset();
  std::exit(code);
}

}  // namespace corvastel_lib
