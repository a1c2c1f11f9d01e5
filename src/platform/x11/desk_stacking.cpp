#include "platform/x11/desk_stacking.h"

#include <glib-unix.h>

#include <algorithm>
#include <cstdlib>

namespace corvastel::platform {
namespace {

constexpr uint32_t kSourcePager = 2;  // a request made on the user's behalf

}  // namespace

std::unique_ptr<DeskStackingGuard> DeskStackingGuard::start(NativeWindowId desk) {
  auto display = XcbDisplay::open();
  if (!display) return nullptr;
  auto guard =
      std::make_unique<DeskStackingGuard>(std::move(*display), static_cast<xcb_window_t>(desk));
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(guard->display_.get(), guard->display_.root(), XCB_CW_EVENT_MASK,
                               &events);
  xcb_flush(guard->display_.get());
  guard->source_ = g_unix_fd_add(xcb_get_file_descriptor(guard->display_.get()),
                                 static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                 &DeskStackingGuard::on_readable, guard.get());
  guard->keep_in_place();
  guard->read_events();
  return guard;
}

DeskStackingGuard::DeskStackingGuard(XcbDisplay display, xcb_window_t desk)
    : display_(std::move(display)),
      atoms_(display_),
      stacking_(display_.atom("_NET_CLIENT_LIST_STACKING")),
      desk_(desk) {}

DeskStackingGuard::~DeskStackingGuard() {
  if (source_) g_source_remove(source_);
}

gboolean DeskStackingGuard::on_readable(gint, GIOCondition condition, gpointer self) {
  auto* guard = static_cast<DeskStackingGuard*>(self);
  if ((condition & (G_IO_HUP | G_IO_ERR)) || xcb_connection_has_error(guard->display_.get())) {
    guard->source_ = 0;  // the display is gone; the application ends with it
    return G_SOURCE_REMOVE;
  }
  guard->read_events();
  return G_SOURCE_CONTINUE;
}

// Replies read while the stack is looked at may bring further events into
// XCB's queue without the socket turning readable again, so the queue is
// drained until it stays empty.
void DeskStackingGuard::read_events() {
  for (;;) {
    bool restacked = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(display_.get())) {
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (property->window == display_.root() && property->atom == stacking_) restacked = true;
      }
      std::free(event);
    }
    if (!restacked) return;
    keep_in_place();
  }
}

std::vector<xcb_window_t> DeskStackingGuard::foreign_desktops(
    const std::vector<uint32_t>& windows) const {
  // Every managed window is looked at on each restack, so their types are
  // read in one round trip; only desktop-type ones are looked at further.
  const auto types = display_.cardinals_of(windows, atoms_.type);
  std::vector<xcb_window_t> out;
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] != desk_ && contains(types[i], atoms_.desktop) &&
        is_foreign_desktop(display_, atoms_, windows[i]))
      out.push_back(windows[i]);
  }
  return out;
}

bool DeskStackingGuard::foreign_desktop_present() const {
  return !foreign_desktops(display_.cardinals(display_.root(), stacking_)).empty();
}

void DeskStackingGuard::keep_in_place() {
  // Bottom first, as the manager stacks its clients.
  const std::vector<uint32_t> stack = display_.cardinals(display_.root(), stacking_);
  // Any other stack means the manager moved something since the last
  // request, so a desk window found below again may be asked for again.
  if (stack != asked_at_) asked_at_.clear();
  const auto desk = std::find(stack.begin(), stack.end(), desk_);
  if (desk == stack.end()) return;  // not managed (yet)
  const auto over = foreign_desktops(std::vector<uint32_t>(desk + 1, stack.end()));
  if (over.empty() || !asked_at_.empty()) return;
  asked_at_ = stack;
  ask_above(over.back());  // the highest of them
}

// The window manager decides where its clients go; it is asked the way a
// pager asks (_NET_RESTACK_WINDOW), or else with the configure request that
// ICCCM has a client send for a window in a frame.
void DeskStackingGuard::ask_above(xcb_window_t sibling) {
  xcb_connection_t* c = display_.get();
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  char buffer[32] = {};
  const xcb_atom_t restack = display_.atom("_NET_RESTACK_WINDOW");
  if (contains(display_.cardinals(display_.root(), display_.atom("_NET_SUPPORTED")), restack)) {
    auto* message = reinterpret_cast<xcb_client_message_event_t*>(buffer);
    message->response_type = XCB_CLIENT_MESSAGE;
    message->format = 32;
    message->window = desk_;
    message->type = restack;
    message->data.data32[0] = kSourcePager;
    message->data.data32[1] = sibling;
    message->data.data32[2] = XCB_STACK_MODE_ABOVE;
  } else {
    auto* request = reinterpret_cast<xcb_configure_request_event_t*>(buffer);
    request->response_type = XCB_CONFIGURE_REQUEST;
    request->parent = display_.root();
    request->window = desk_;
    request->sibling = sibling;
    request->stack_mode = XCB_STACK_MODE_ABOVE;
    request->value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
  }
  xcb_send_event(c, 0, display_.root(), mask, buffer);
  xcb_flush(c);
}

}  // namespace corvastel::platform
