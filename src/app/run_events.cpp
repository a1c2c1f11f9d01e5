#include "app/run_events.h"

namespace corvastel_lib {

// The exit path (pending documents, the desktop icons) joins here with the
// document store; until then every event passes unchanged.
void on_run_event(platform::App&, platform::RunEvent&) {}

}  // namespace corvastel_lib
