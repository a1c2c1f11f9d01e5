#pragma once
// Keeps a web view on our own origin. Every navigation elsewhere (a link, a
// script, a dropped file or address) is refused, so no foreign page ever runs
// where the token is. A link to elsewhere, or a page's request for a new
// window, opens in the user's browser through the opener service, whose
// scope decides what may be opened.
#include <webkit2/webkit2.h>

#include <string>

namespace corvastel::platform {

class App;

void guard_navigation(App& app, WebKitWebView* view, std::string label, std::string origin);

}  // namespace corvastel::platform
