#pragma once
// Keeps a view's tooltips to what lies under the pointer. The engine names
// the tooltip of what the pointer rests on only when the pointer moves; when
// a busy page answers a move late, after the user has already pressed, the
// toolkit shows that tooltip after the press - over whatever the press opened,
// and until the pointer moves again.
#include <webkit2/webkit2.h>

namespace corvastel::platform {

// From a press (of a mouse button or a key) on `view` until the pointer next
// moves over it, the view shows no tooltip, as the toolkit does for widgets of
// its own: the press hides the tooltip, and only a move brings one back.
void quiet_tooltips_after_press(WebKitWebView* view);

}  // namespace corvastel::platform
