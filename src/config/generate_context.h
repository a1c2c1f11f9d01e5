#pragma once
#include "platform/runtime/context.h"

namespace corvastel::config {

// Makes the built-in configuration record. Throws when a built-in value is
// unusable (the caller then ends the process with code 101).
platform::Context generate_context();

}  // namespace corvastel::config
