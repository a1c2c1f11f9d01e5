#pragma once
#include <chrono>

namespace corvastel::platform {

// Sleeps for the duration on the monotonic clock, so a change of the wall
// clock neither shortens nor stretches it; an interrupting signal resumes it.
void sleep_monotonic(std::chrono::nanoseconds duration);

}  // namespace corvastel::platform
