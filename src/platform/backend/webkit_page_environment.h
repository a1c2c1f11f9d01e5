#pragma once
// The page processes' environment (allocator and drawing settings), held
// while a page process starts.
#include <memory>

#include "platform/runtime/scoped_environment.h"

namespace corvastel::platform {

// Keeps `held` alive until the main loop has nothing more urgent to do: the
// engine starts a page's process a moment after its load is asked for, in a
// later turn of the loop, not within that call.
void hold_until_page_process_started(std::shared_ptr<ScopedEnvironment> held);

}  // namespace corvastel::platform
