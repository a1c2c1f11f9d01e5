#pragma once
#include "platform/runtime/invocation.h"

namespace corvastel::platform {
class App;
}

namespace corvastel::app::dispatch {
// The handler of every page command (main thread). Answers false, without
// answering the call, for a name that is no command of the host; otherwise
// reads the arguments, runs the command and answers through the call's
// responder (open_settings answers later, from a runtime worker).
bool dispatch_command(platform::App& app, platform::Invocation invocation);

}  // namespace corvastel::app::dispatch
