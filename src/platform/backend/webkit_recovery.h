#pragma once
// Brings a window's page back when the web process that draws it ends on its
// own (it crashed, or the system ended it for its memory): without this the
// window would stay blank or frozen until the program is started again.
#include <webkit2/webkit2.h>

#include <string>

namespace corvastel::platform {

// Loads our page at `url`. The first request carries the token in a header;
// the answer sets the cookie that the page's own requests carry from then on.
void load_page(WebKitWebView* view, const std::string& url, const std::string& token);

// Loads `url` again (the first request carries `token` in a header, as the
// window's first load did) each time the view's web process ends unasked,
// unless it has ended kMaxRecoveries times within kRecoveryWindow already: a
// page that brings its process down again and again is left as it is.
void recover_after_process_end(WebKitWebView* view, std::string url, std::string token);

}  // namespace corvastel::platform
