#pragma once
// Handing freed heap memory back to the system.

namespace corvastel::platform {

// Returns the free pages of every allocator arena to the system. The C
// library keeps what a thread has freed for its next allocations, so a burst
// of work on a few threads leaves them holding memory they may never use.
void release_free_heap();

// Sets the allocator up for a process that runs all day with bursts of big
// blocks, before its threads start (see the definition for the settings).
void keep_heap_lean();

}  // namespace corvastel::platform
