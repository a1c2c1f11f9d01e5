#pragma once
// What the engine's processes for our pages find in their environment as
// they start, beyond what this process has.
#include <vector>

#include "platform/runtime/drawing_mode.h"
#include "platform/runtime/scoped_environment.h"

namespace corvastel::platform {

// The settings for the processes the engine starts now: allocator settings
// for every page process, and, where the engine was told never to composite
// on a machine without a GPU, the switches that keep GL out of this process.
std::vector<EnvironmentSetting> page_process_environment(const DrawingFacts& facts);

}  // namespace corvastel::platform
