#pragma once
#include <functional>

#include "platform/os/launch.h"
#include "platform/runtime/app.h"

namespace corvastel::platform {

// The single-instance guard as the application's first service. When another
// instance runs in the application's runtime folder, it hands this launch to
// it and ends the process with code 0; otherwise `on_second_launch` runs on
// the main thread for every later launch. The guard goes only after the exit
// run event has written everything (a launch meanwhile hands over to this
// instance, which is ending, and ends too), and before a restart, so that
// the restarted program finds no instance to hand over to.
Service single_instance_service(std::function<void(App&, Launch)> on_second_launch);

}  // namespace corvastel::platform
