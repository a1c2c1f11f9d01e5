/*
 * Opens a separate connection to the X server and reads window properties and window trees over
 * it. The plural calls send a request for every window first and then collect the replies in the
 * same order, so entry i of a result belongs to entry i of the input; the singular cardinals,
 * has_property and children are batches of one. A failed request gives an empty or false entry
 * instead of an error. The functions at the end combine these reads to tell desktop windows and
 * this process's windows apart.
 */
#include "platform/x11/xcb_display.h"

#include <unistd.h>

namespace corvastel::platform {

std::optional<XcbDisplay> XcbDisplay::open() {
  int screen_number = 0;
  XcbDisplay d;
  d.connection_.reset(xcb_connect(nullptr, &screen_number));
  // xcb_connect reports failure through a connection object in an error state, which still has to
  // be disconnected; d does that when it goes out of scope.
  if (!d.connection_ || xcb_connection_has_error(d.get())) return std::nullopt;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d.get()));
  // The display name chooses the screen, and xcb offers its screens only as a list to walk.
  // Running off its end means there is no such screen.
  for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return std::nullopt;
  d.root_ = it.data->root;
  d.screen_number_ = screen_number;
  return d;
}

// The 1 asks only for an atom that already exists, so a name that no client has interned gives
// XCB_ATOM_NONE and adds nothing to the server.
xcb_atom_t XcbDisplay::atom(std::string_view name) const {
  auto reply = owned(xcb_intern_atom_reply(
      get(), xcb_intern_atom(get(), 1, static_cast<uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

namespace {

// The value length is in bytes: 12 bytes are 3 items. A missing property has format 0 and so
// yields an empty list.
std::vector<uint32_t> items_of(xcb_get_property_reply_t* reply) {
  std::vector<uint32_t> out;
  if (!reply || reply->format != 32) return out;
  const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
  const int count = xcb_get_property_value_length(reply) / 4;
  out.assign(data, data + count);
  return out;
}

}  // namespace

// Taking front() is fine even for XCB_ATOM_NONE, because cardinals_of returns one list per window
// in every case.
std::vector<uint32_t> XcbDisplay::cardinals(xcb_window_t window, xcb_atom_t property) const {
  return std::move(cardinals_of({window}, property).front());
}

std::vector<XcbReply<xcb_get_property_reply_t>> XcbDisplay::properties_of(
    const std::vector<xcb_window_t>& windows, xcb_atom_t property, uint32_t length) const {
  std::vector<XcbReply<xcb_get_property_reply_t>> out;
  out.reserve(windows.size());
  // Every request goes out before the first reply is waited for.
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (xcb_window_t window : windows) {
    cookies.push_back(
        xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, length));
  }
  for (const auto& cookie : cookies) {
    out.push_back(owned(xcb_get_property_reply(get(), cookie, nullptr)));
  }
  return out;
}

std::vector<std::vector<uint32_t>> XcbDisplay::cardinals_of(
    const std::vector<xcb_window_t>& windows, xcb_atom_t property) const {
  std::vector<std::vector<uint32_t>> out(windows.size());
  if (property == XCB_ATOM_NONE) return out;
  // Reads at most 1024 items, 4096 bytes, per window; a longer property is cut there.
  const auto replies = properties_of(windows, property, 1024);
  for (size_t i = 0; i < replies.size(); ++i) out[i] = items_of(replies[i].get());
  return out;
}

std::string XcbDisplay::text(xcb_window_t window, xcb_atom_t property) const {
  if (property == XCB_ATOM_NONE) return {};
  // The length counts 32-bit units here too, so 256 allows up to 1024 bytes of text. The value has
  // no terminating zero to rely on, hence the explicit length below.
  auto reply = owned(xcb_get_property_reply(
      get(), xcb_get_property(get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr));
  if (!reply || reply->format != 8) return {};
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(data, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

bool XcbDisplay::has_property(xcb_window_t window, xcb_atom_t property) const {
  return have_property({window}, property).front();
}

std::vector<bool> XcbDisplay::have_property(const std::vector<xcb_window_t>& windows,
                                            xcb_atom_t property) const {
  std::vector<bool> out(windows.size(), false);
  if (property == XCB_ATOM_NONE) return out;
  // Length 0 fetches no value, only the reply's header; its type is XCB_ATOM_NONE when the window
  // lacks the property.
  const auto replies = properties_of(windows, property, 0);
  for (size_t i = 0; i < replies.size(); ++i)
    out[i] = replies[i] && replies[i]->type != XCB_ATOM_NONE;
  return out;
}

std::vector<xcb_window_t> XcbDisplay::children(xcb_window_t window) const {
  return std::move(children_of({window}).front());
}

// Children come in stacking order, bottom first. A window that is gone keeps an empty list, so the
// other indexes do not shift.
std::vector<std::vector<xcb_window_t>> XcbDisplay::children_of(
    const std::vector<xcb_window_t>& windows) const {
  std::vector<std::vector<xcb_window_t>> out(windows.size());
  std::vector<xcb_query_tree_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (xcb_window_t window : windows) cookies.push_back(xcb_query_tree(get(), window));
  for (size_t i = 0; i < cookies.size(); ++i) {
    auto reply = owned(xcb_query_tree_reply(get(), cookies[i], nullptr));
    if (!reply) continue;
    const xcb_window_t* data = xcb_query_tree_children(reply.get());
    out[i].assign(data, data + xcb_query_tree_children_length(reply.get()));
  }
  return out;
}

bool contains(const std::vector<uint32_t>& items, uint32_t wanted) {
  for (uint32_t item : items) {
    if (item == wanted) return true;
  }
  return false;
}

// Each name costs a round trip, so build this once per connection and pass it on.
DesktopAtoms::DesktopAtoms(const XcbDisplay& d)
    : type(d.atom("_NET_WM_WINDOW_TYPE")),
      desktop(d.atom("_NET_WM_WINDOW_TYPE_DESKTOP")),
      pid(d.atom("_NET_WM_PID")),
      role(d.atom("WM_WINDOW_ROLE")),
      wm_state(d.atom("WM_STATE")) {}

// A window without a process id does not count as ours.
bool made_by_this_process(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window) {
  const auto pid = d.cardinals(window, atoms.pid);
  return !pid.empty() && pid.front() == static_cast<uint32_t>(::getpid());
}

bool is_desktop_type(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window) {
  return atoms.desktop != XCB_ATOM_NONE && contains(d.cardinals(window, atoms.type), atoms.desktop);
}

// The type is tested first, so process id and role are asked only of desktop windows.
bool is_foreign_desktop(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window) {
  return is_desktop_type(d, atoms, window) && !made_by_this_process(d, atoms, window) &&
         !d.text(window, atoms.role).starts_with("desk-");
}

}  // namespace corvastel::platform
