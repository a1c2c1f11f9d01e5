#pragma once

namespace corvastel::platform {

// Ends the process with `code` at once: buffered standard output and error
// are written, and nothing else runs (no destructors, no exit handlers), so
// threads that are still busy cannot meet half torn-down objects.
[[noreturn]] void end_process(int code);

}  // namespace corvastel::platform
