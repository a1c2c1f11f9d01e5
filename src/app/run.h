#pragma once

namespace corvastel_lib {

// Assembles and runs the application; ends the process with the event
// loop's exit code and never returns.
[[noreturn]] void run();

}  // namespace corvastel_lib
