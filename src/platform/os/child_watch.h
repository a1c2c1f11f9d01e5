#pragma once

namespace corvastel::platform {

// Reaps the child process `pid` once it has ended, from the main loop,
// without waiting for it here; nothing else is done with it. Only that
// child is reaped, so other child handling is not disturbed.
void reap_when_ended(int pid);

}  // namespace corvastel::platform
