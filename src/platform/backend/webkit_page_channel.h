#pragma once
// The page's calls over its web view's script-message channel: commands and
// framework operations, answered through the message's reply. The calling
// window is the one whose web view sent the message; the page cannot name
// another.
#include <webkit2/webkit2.h>

#include <string>

namespace corvastel::platform {

class App;

// The name under which pages find the channel: window.webkit.messageHandlers.<name>.
inline constexpr const char* kPageChannelName = "corvastel";

// Registers the channel on the view's own content manager. Messages are
// served only while the view shows a page of `origin`.
void connect_page_channel(App& app, WebKitWebView* view, WebKitUserContentManager* content,
                          std::string label, std::string origin);

}  // namespace corvastel::platform
