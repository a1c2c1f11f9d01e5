/*
 * Sets variables on construction and unsets on destruction just the names it recorded as its own.
 */
#include "platform/runtime/scoped_environment.h"

#include <glib.h>

namespace corvastel::platform {

ScopedEnvironment::ScopedEnvironment(const std::vector<EnvironmentSetting>& settings) {
  for (const auto& [name, value] : settings) {
    // This also skips a name repeated in the list, so its first value stays.
    if (g_getenv(name.c_str())) continue;
    if (g_setenv(name.c_str(), value.c_str(), FALSE)) set_.push_back(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& name : set_) g_unsetenv(name.c_str());
}

}  // namespace corvastel::platform
