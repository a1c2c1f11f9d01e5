#pragma once
// The bridge's path routes (the shell icons) served to the web views through
// a URI scheme of their own context: the page loads them without a loopback
// connection, and the engine's network process never sees them.
#include <webkit2/webkit2.h>

namespace corvastel::platform {

class Bridge;

// The scheme's name: "cvicon:<route prefix>?<query>" is answered by the
// bridge's route of that prefix, like a GET of the prefix with that query.
inline constexpr const char* kPathScheme = "cvicon";

// Registers the scheme on `context` (main thread, before any view loads);
// the bridge outlives the context.
void register_path_scheme(WebKitWebContext* context, Bridge& bridge);

}  // namespace corvastel::platform
