#include "platform/x11/x11_desktop.h"

#include <cstdlib>

#include "platform/x11/xcb_display.h"

namespace corvastel::platform {
namespace {

// A window manager wraps each client window in frames of its own; the
// client's window is the first one, breadth first within two levels below a
// root child, that carries the property. Answers for each of the tops.
std::vector<std::optional<xcb_window_t>> clients_with_property(
    const XcbDisplay& d, const std::vector<xcb_window_t>& tops, xcb_atom_t property) {
  std::vector<std::optional<xcb_window_t>> found(tops.size());
  // The windows of one depth below every top-level still looked for, each
  // with the index of its top-level, in the order that walking each tree
  // level by level meets them; all of a depth are asked at once, so a walk
  // of the whole screen takes a few round trips instead of one per window.
  std::vector<std::pair<size_t, xcb_window_t>> level;
  for (size_t i = 0; i < tops.size(); ++i) level.emplace_back(i, tops[i]);
  for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
    std::vector<xcb_window_t> windows;
    for (const auto& [top, window] : level) windows.push_back(window);
    const std::vector<bool> has = d.have_property(windows, property);
    for (size_t k = 0; k < level.size(); ++k) {
      auto& client = found[level[k].first];
      if (has[k] && !client) client = level[k].second;
    }
    if (depth == 2) break;
    std::vector<std::pair<size_t, xcb_window_t>> open;
    for (const auto& entry : level) {
      if (!found[entry.first]) open.push_back(entry);
    }
    windows.clear();
    for (const auto& [top, window] : open) windows.push_back(window);
    const auto below = d.children_of(windows);
    level.clear();
    for (size_t k = 0; k < open.size(); ++k) {
      for (xcb_window_t child : below[k]) level.emplace_back(open[k].first, child);
    }
  }
  return found;
}

std::optional<xcb_window_t> with_property(const XcbDisplay& d, xcb_window_t top,
                                          xcb_atom_t property) {
  return clients_with_property(d, {top}, property).front();
}

}  // namespace

std::vector<NativeWindowId> foreign_desktop_windows() {
  std::vector<NativeWindowId> out;
  const auto d = XcbDisplay::open();
  if (!d) return out;
  const DesktopAtoms atoms(*d);
  if (atoms.type == XCB_ATOM_NONE || atoms.desktop == XCB_ATOM_NONE) return out;
  std::vector<xcb_window_t> clients;
  for (const auto& client : clients_with_property(*d, d->children(d->root()), atoms.type)) {
    if (client) clients.push_back(*client);
  }
  // The types of all at once; the few desktops are then looked at closer.
  const auto types = d->cardinals_of(clients, atoms.type);
  for (size_t i = 0; i < clients.size(); ++i) {
    if (contains(types[i], atoms.desktop) && is_foreign_desktop(*d, atoms, clients[i]))
      out.push_back(clients[i]);
  }
  return out;
}

void set_window_mapped(NativeWindowId window, bool mapped) {
  const auto d = XcbDisplay::open();
  if (!d) return;
  const auto id = static_cast<xcb_window_t>(window);
  // Checked requests, so that a window gone meanwhile answers an error here
  // instead of anywhere else; the error is dropped.
  auto cookie =
      mapped ? xcb_map_window_checked(d->get(), id) : xcb_unmap_window_checked(d->get(), id);
  std::free(xcb_request_check(d->get(), cookie));
}

bool window_viewable(NativeWindowId window) {
  const auto d = XcbDisplay::open();
  if (!d) return false;
  auto reply = owned(xcb_get_window_attributes_reply(
      d->get(), xcb_get_window_attributes(d->get(), static_cast<xcb_window_t>(window)), nullptr));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool active_window_full_screen() {
  const auto d = XcbDisplay::open();
  if (!d) return false;
  const auto active = d->cardinals(d->root(), d->atom("_NET_ACTIVE_WINDOW"));
  if (active.empty() || active.front() == XCB_NONE) return false;
  const xcb_atom_t full_screen = d->atom("_NET_WM_STATE_FULLSCREEN");
  return full_screen != XCB_ATOM_NONE &&
         contains(d->cardinals(active.front(), d->atom("_NET_WM_STATE")), full_screen);
}

bool pointer_over_foreign_window() {
  const auto d = XcbDisplay::open();
  if (!d) return false;
  auto pointer =
      owned(xcb_query_pointer_reply(d->get(), xcb_query_pointer(d->get(), d->root()), nullptr));
  if (!pointer || !pointer->same_screen || pointer->child == XCB_NONE) return false;
  const DesktopAtoms atoms(*d);
  // The client's own window, below any frame of the window manager; a
  // top-level without one (an override-redirect popup, say) stands for itself.
  const xcb_window_t window =
      with_property(*d, pointer->child, atoms.wm_state)
          .value_or(with_property(*d, pointer->child, atoms.pid).value_or(pointer->child));
  if (made_by_this_process(*d, atoms, window)) return false;
  if (is_desktop_type(*d, atoms, window)) return false;
  return true;
}

}  // namespace corvastel::platform
