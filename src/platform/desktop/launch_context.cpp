/*
 * Unsets each name from names_not_given in a fresh launch context, so this process's own
 * environment stays as it is.
 */
#include "platform/desktop/launch_context.h"

#include "platform/os/start_environment.h"

namespace corvastel::platform {

GObjectPtr<GAppLaunchContext> launch_context_as_given() {
  GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
  for (const auto& name : names_not_given())
    g_app_launch_context_unsetenv(context.get(), name.c_str());
  return context;
}

}  // namespace corvastel::platform
