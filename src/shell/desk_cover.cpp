/*
 * Converts the covered parts of a desk window from window pixels to the page's CSS pixels and
 * sends them as JSON. Both the change event and the command go through cover_json, so a page gets
 * the same shape either way.
 */
#include "shell/desk_cover.h"

#include <cmath>

#include "platform/x11/desk_window.h"

namespace corvastel::shell {

platform::OrderedJson cover_json(const platform::DeskCover& cover, double scale) {
  // Guards the divisions below against a zero or negative scale.
  const double s = scale > 0 ? scale : 1;
  platform::OrderedJson rects = platform::OrderedJson::array();
  for (const auto& r : cover.covered) {
    const double x = r.x;
    const double y = r.y;
    // At scale 1.5, x = 10 and width = 100 give left 7 and right 73, so w is 66.
    const double left = std::ceil(x / s);
    const double top = std::ceil(y / s);
    const double right = std::floor((x + r.width) / s);
    const double bottom = std::floor((y + r.height) / s);
    // Rounding inwards can leave nothing of a thin strip.
    if (right <= left || bottom <= top) continue;
    platform::OrderedJson rect = platform::OrderedJson::object();
    rect["x"] = static_cast<int64_t>(left);
    rect["y"] = static_cast<int64_t>(top);
    rect["w"] = static_cast<int64_t>(right - left);
    rect["h"] = static_cast<int64_t>(bottom - top);
    rects.push_back(std::move(rect));
  }
  platform::OrderedJson out = platform::OrderedJson::object();
  out["covered"] = std::move(rects);
  out["screen_off"] = cover.screen_off;
  return out;
}

void follow_desk_cover(platform::App& app, platform::Window& window) {
  platform::watch_desk_cover(
      window, [&app, label = window.label()](const platform::DeskCover& cover) {
        // Looked up at each event, so the scale is current and a window that is gone is not
        // touched.
        const platform::Window* shown = app.windows().get(label);
        app.emit_to(label, kDeskCoverEvent, cover_json(cover, shown ? shown->scale_factor() : 1));
      });
}

platform::CommandResult desk_cover(platform::App&, platform::Window& window) {
  return cover_json(platform::desk_cover(window), window.scale_factor());
}

}  // namespace corvastel::shell
