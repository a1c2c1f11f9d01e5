#pragma once
// The launch context for the programs started for the user.
#include <gio/gio.h>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

// A context whose programs inherit this process's environment as it was
// given, without what was set since for the libraries and page processes in
// it.
GObjectPtr<GAppLaunchContext> launch_context_as_given();

}  // namespace corvastel::platform
