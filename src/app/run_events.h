#pragma once
#include "platform/runtime/app.h"

namespace corvastel::app {

// The handler of the loop's run events.
void on_run_event(platform::App& app, platform::RunEvent& event);

}  // namespace corvastel::app
