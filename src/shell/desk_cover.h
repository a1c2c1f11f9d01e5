#pragma once
// Tells each desk page what keeps its window from being seen, so that its
// games pause where nobody can see them: the parts of the window that other
// windows lie over and whether the screen shows anything at all.
#include "platform/runtime/app.h"
#include "platform/x11/desk_cover.h"

namespace corvastel::shell {

inline constexpr const char* kDeskCoverEvent = "desk-cover";

// { covered: [{ x, y, w, h }], screen_off } in the page's CSS pixels; each
// rectangle is shrunk to whole CSS pixels inside it, so that rounding never
// reports as covered what can still be seen.
platform::OrderedJson cover_json(const platform::DeskCover& cover, double scale);

// Main thread, once the desk window is shown: emits "desk-cover" to its
// pages whenever what covers it changes.
void follow_desk_cover(platform::App& app, platform::Window& window);

// desk_cover: the calling window's cover as last seen.
platform::CommandResult desk_cover(platform::App& app, platform::Window& window);

}  // namespace corvastel::shell
