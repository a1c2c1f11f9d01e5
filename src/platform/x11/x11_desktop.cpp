#include "platform/x11/x11_desktop.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace corvastel::platform {
namespace {

struct ConnectionCloser {
  void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// One connection to the default display with its first screen's root.
struct Display {
  Connection connection;
  xcb_window_t root = XCB_NONE;

  static std::optional<Display> open() {
    int screen_number = 0;
    Connection c(xcb_connect(nullptr, &screen_number));
    if (!c || xcb_connection_has_error(c.get())) return std::nullopt;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return std::nullopt;
    Display d;
    d.root = it.data->root;
    d.connection = std::move(c);
    return d;
  }

  xcb_connection_t* get() const { return connection.get(); }

  xcb_atom_t atom(std::string_view name) const {
    auto reply = owned(xcb_intern_atom_reply(
        get(), xcb_intern_atom(get(), 1, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // The 32-bit items of a property (atoms, cardinals, windows); empty when
  // the window or the property is missing.
  std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t property) const {
    std::vector<uint32_t> out;
    if (property == XCB_ATOM_NONE) return out;
    auto reply = owned(xcb_get_property_reply(
        get(), xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32) return out;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    out.assign(data, data + count);
    return out;
  }

  std::string text(xcb_window_t window, xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE) return {};
    auto reply = owned(xcb_get_property_reply(
        get(), xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply || reply->format != 8) return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  }

  bool has_property(xcb_window_t window, xcb_atom_t property) const {
    if (property == XCB_ATOM_NONE) return false;
    auto reply = owned(xcb_get_property_reply(
        get(), xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
  }

  std::vector<xcb_window_t> children(xcb_window_t window) const {
    std::vector<xcb_window_t> out;
    auto reply = owned(xcb_query_tree_reply(get(), xcb_query_tree(get(), window), nullptr));
    if (!reply) return out;
    const xcb_window_t* data = xcb_query_tree_children(reply.get());
    out.assign(data, data + xcb_query_tree_children_length(reply.get()));
    return out;
  }
};

bool contains(const std::vector<uint32_t>& items, uint32_t wanted) {
  for (uint32_t item : items) {
    if (item == wanted) return true;
  }
  return false;
}

// A window manager wraps each client window in frames of its own; the
// client's window is the first one, breadth first within two levels below a
// root child, that carries the property.
std::optional<xcb_window_t> with_property(const Display& d, xcb_window_t top, xcb_atom_t property) {
  std::vector<xcb_window_t> level{top};
  for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
    std::vector<xcb_window_t> next;
    for (xcb_window_t w : level) {
      if (d.has_property(w, property)) return w;
      if (depth < 2) {
        auto below = d.children(w);
        next.insert(next.end(), below.begin(), below.end());
      }
    }
    level = std::move(next);
  }
  return std::nullopt;
}

struct Atoms {
  xcb_atom_t type;
  xcb_atom_t desktop;
  xcb_atom_t pid;
  xcb_atom_t role;
  xcb_atom_t wm_state;

  explicit Atoms(const Display& d)
      : type(d.atom("_NET_WM_WINDOW_TYPE")),
        desktop(d.atom("_NET_WM_WINDOW_TYPE_DESKTOP")),
        pid(d.atom("_NET_WM_PID")),
        role(d.atom("WM_WINDOW_ROLE")),
        wm_state(d.atom("WM_STATE")) {}
};

bool made_by_this_process(const Display& d, const Atoms& atoms, xcb_window_t window) {
  const auto pid = d.cardinals(window, atoms.pid);
  return !pid.empty() && pid.front() == static_cast<uint32_t>(::getpid());
}

bool is_desktop_type(const Display& d, const Atoms& atoms, xcb_window_t window) {
  return atoms.desktop != XCB_ATOM_NONE && contains(d.cardinals(window, atoms.type), atoms.desktop);
}

}  // namespace

std::vector<NativeWindowId> foreign_desktop_windows() {
  std::vector<NativeWindowId> out;
  const auto d = Display::open();
  if (!d) return out;
  const Atoms atoms(*d);
  if (atoms.type == XCB_ATOM_NONE || atoms.desktop == XCB_ATOM_NONE) return out;
  for (xcb_window_t top : d->children(d->root)) {
    const auto client = with_property(*d, top, atoms.type);
    if (!client || !is_desktop_type(*d, atoms, *client)) continue;
    if (made_by_this_process(*d, atoms, *client)) continue;
    if (d->text(*client, atoms.role).starts_with("desk-")) continue;
    out.push_back(*client);
  }
  return out;
}

void set_window_mapped(NativeWindowId window, bool mapped) {
  const auto d = Display::open();
  if (!d) return;
  const auto id = static_cast<xcb_window_t>(window);
  // Checked requests, so that a window gone meanwhile answers an error here
  // instead of anywhere else; the error is dropped.
  auto cookie =
      mapped ? xcb_map_window_checked(d->get(), id) : xcb_unmap_window_checked(d->get(), id);
  std::free(xcb_request_check(d->get(), cookie));
}

bool window_viewable(NativeWindowId window) {
  const auto d = Display::open();
  if (!d) return false;
  auto reply = owned(xcb_get_window_attributes_reply(
      d->get(), xcb_get_window_attributes(d->get(), static_cast<xcb_window_t>(window)), nullptr));
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool active_window_full_screen() {
  const auto d = Display::open();
  if (!d) return false;
  const auto active = d->cardinals(d->root, d->atom("_NET_ACTIVE_WINDOW"));
  if (active.empty() || active.front() == XCB_NONE) return false;
  const xcb_atom_t full_screen = d->atom("_NET_WM_STATE_FULLSCREEN");
  return full_screen != XCB_ATOM_NONE &&
         contains(d->cardinals(active.front(), d->atom("_NET_WM_STATE")), full_screen);
}

bool pointer_over_foreign_window() {
  const auto d = Display::open();
  if (!d) return false;
  auto pointer =
      owned(xcb_query_pointer_reply(d->get(), xcb_query_pointer(d->get(), d->root), nullptr));
  if (!pointer || !pointer->same_screen || pointer->child == XCB_NONE) return false;
  const Atoms atoms(*d);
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
