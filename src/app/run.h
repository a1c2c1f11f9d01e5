#pragma once
#include <functional>

#include "platform/os/process_restart.h"
#include "platform/runtime/app.h"
#include "platform/runtime/context.h"

namespace corvastel::app {

// Assembles and runs the application; ends the process with the event
// loop's exit code and never returns. `launch` is what a restart starts again.
[[noreturn]] void run(platform::LaunchCommand launch);

// Builds the application, runs its loop with `on_run_event` and ends the
// process with the loop's exit code. The application is never torn down:
// background threads that still use it end with the process.
[[noreturn]] void run_until_exit(
    platform::AppBuilder builder, platform::Context context,
    std::function<void(platform::App&, platform::RunEvent&)> on_run_event);

}  // namespace corvastel::app
