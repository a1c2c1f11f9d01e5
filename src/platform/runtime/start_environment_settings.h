#pragma once
// What this process sets in its environment as it starts: for GTK and the
// engine in it, and for the engine's page processes, which take this
// process's environment as they start.
#include <vector>

#include "platform/os/start_environment.h"
#include "platform/runtime/drawing_mode.h"

namespace corvastel::platform {

// Allocator and script heap settings for every page process; where no view may ever be
// composited, the engine told so and GDK told to leave GL alone; and where
// the engine is told never to composite on a machine without a GPU, the
// switches that keep GL out of this process.
std::vector<EnvironmentSetting> start_environment_settings(const DrawingFacts& facts,
                                                           bool compositing_manager);

// Reads the facts, asks the display whether a compositing manager runs, and
// sets the above for the process's life (main, before any other thread).
void set_start_environment();

}  // namespace corvastel::platform
