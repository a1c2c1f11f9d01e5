/*
 * Looks up the selection named for the default screen, "_NET_WM_CM_S0" for screen 0, and asks the
 * X server whether it has an owner.
 */
#include "platform/x11/compositing_manager.h"

#include <string>

#include "platform/x11/xcb_display.h"

namespace corvastel::platform {

std::optional<bool> compositing_manager_running() {
  auto display = XcbDisplay::open();
  if (!display) return std::nullopt;
  const xcb_atom_t selection =
      display->atom("_NET_WM_CM_S" + std::to_string(display->screen_number()));
  if (selection == XCB_ATOM_NONE) return false;  // never named: never owned
  auto reply = owned(xcb_get_selection_owner_reply(
      display->get(), xcb_get_selection_owner(display->get(), selection), nullptr));
  // A failed request gives a null reply and counts as no manager; nullopt is kept for a display
  // that did not open.
  return reply && reply->owner != XCB_NONE;
}

}  // namespace corvastel::platform
