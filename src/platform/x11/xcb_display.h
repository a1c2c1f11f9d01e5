#pragma once
// A connection of our own to the X display, kept apart from GDK's, with the
// property reads that the X11 code shares. Used only inside platform/x11.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbReply<Reply> owned(Reply* reply) {
  return XcbReply<Reply>(reply, &std::free);
}

// One connection to the default display with its screen's root.
class XcbDisplay {
 public:
  static std::optional<XcbDisplay> open();

  xcb_connection_t* get() const { return connection_.get(); }
  xcb_window_t root() const { return root_; }
  int screen_number() const { return screen_number_; }

  // XCB_ATOM_NONE when the name cannot be interned.
  xcb_atom_t atom(std::string_view name) const;

  // The 32-bit items of a property (atoms, cardinals, windows); empty when
  // the window or the property is missing.
  std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t property) const;
  // The same property of several windows, in one round trip.
  std::vector<std::vector<uint32_t>> cardinals_of(const std::vector<xcb_window_t>& windows,
                                                  xcb_atom_t property) const;
  std::string text(xcb_window_t window, xcb_atom_t property) const;
  bool has_property(xcb_window_t window, xcb_atom_t property) const;
  // Whether each of several windows carries the property, in one round trip.
  std::vector<bool> have_property(const std::vector<xcb_window_t>& windows,
                                  xcb_atom_t property) const;
  std::vector<xcb_window_t> children(xcb_window_t window) const;
  // The children of several windows, in one round trip.
  std::vector<std::vector<xcb_window_t>> children_of(
      const std::vector<xcb_window_t>& windows) const;

 private:
  // The property of each window (up to `length` 32-bit items), all asked
  // for before the first answer is waited for; null where none came.
  std::vector<XcbReply<xcb_get_property_reply_t>> properties_of(
      const std::vector<xcb_window_t>& windows, xcb_atom_t property, uint32_t length) const;

  struct Closer {
    void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
  };
  std::unique_ptr<xcb_connection_t, Closer> connection_;
  xcb_window_t root_ = XCB_NONE;
  int screen_number_ = 0;
};

bool contains(const std::vector<uint32_t>& items, uint32_t wanted);

// The atoms that tell other clients' desktop windows from ours.
struct DesktopAtoms {
  xcb_atom_t type;
  xcb_atom_t desktop;
  xcb_atom_t pid;
  xcb_atom_t role;
  xcb_atom_t wm_state;

  explicit DesktopAtoms(const XcbDisplay& d);
};

bool made_by_this_process(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window);
bool is_desktop_type(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window);

// A desktop-type client window of another program: neither made by this
// process nor carrying a desk window's role ("desk-" and more).
bool is_foreign_desktop(const XcbDisplay& d, const DesktopAtoms& atoms, xcb_window_t window);

}  // namespace corvastel::platform
