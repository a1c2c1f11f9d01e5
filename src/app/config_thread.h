#pragma once
#include <functional>

#include "platform/runtime/context.h"

namespace corvastel::app {

// Makes the built-in configuration on a thread with an 8 MiB stack and
// waits for it. Ends the process when the thread cannot be made (fatal) or
// when making the configuration fails (code 101).
platform::Context make_context_on_config_thread();
// The same with another maker of the configuration (tests).
platform::Context make_context_on_config_thread(std::function<platform::Context()> generate);

}  // namespace corvastel::app
