#include "platform/x11/desk_cover_watch.h"

#include <glib-unix.h>

#include <cstdlib>

namespace corvastel::platform {
namespace {

// How long a burst of window changes may go quiet before the windows are
// looked at again.
constexpr guint kSettleMs = 150;
// How often power management's state is read.
constexpr guint kPowerCheckSeconds = 5;

}  // namespace

std::unique_ptr<DeskCoverWatch> DeskCoverWatch::start(NativeWindowId desk, Changed changed) {
  auto display = XcbDisplay::open();
  if (!display) return nullptr;
  auto watch = std::make_unique<DeskCoverWatch>(
      std::move(*display), static_cast<xcb_window_t>(desk), std::move(changed));
  xcb_connection_t* c = watch->display_.get();
  const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, watch->display_.root(), XCB_CW_EVENT_MASK, &events);
  follow_screen_saver(watch->display_);
  xcb_flush(c);
  watch->source_ = g_unix_fd_add(xcb_get_file_descriptor(c),
                                 static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                 &DeskCoverWatch::on_readable, watch.get());
  watch->power_ =
      g_timeout_add_seconds(kPowerCheckSeconds, &DeskCoverWatch::on_power_check, watch.get());
  watch->look();
  watch->read_events();
  return watch;
}

DeskCoverWatch::DeskCoverWatch(XcbDisplay display, xcb_window_t desk, Changed changed)
    : display_(std::move(display)), desk_(desk), changed_(std::move(changed)) {}

DeskCoverWatch::~DeskCoverWatch() {
  for (guint id : {source_, settle_, power_}) {
    if (id) g_source_remove(id);
  }
}

gboolean DeskCoverWatch::on_readable(gint, GIOCondition condition, gpointer self) {
  auto* watch = static_cast<DeskCoverWatch*>(self);
  if ((condition & (G_IO_HUP | G_IO_ERR)) || xcb_connection_has_error(watch->display_.get())) {
    watch->source_ = 0;  // the display is gone; the application ends with it
    return G_SOURCE_REMOVE;
  }
  watch->read_events();
  return G_SOURCE_CONTINUE;
}

gboolean DeskCoverWatch::on_settled(gpointer self) {
  auto* watch = static_cast<DeskCoverWatch*>(self);
  watch->settle_ = 0;
  watch->look();
  return G_SOURCE_REMOVE;
}

gboolean DeskCoverWatch::on_power_check(gpointer self) {
  auto* watch = static_cast<DeskCoverWatch*>(self);
  if (screen_blank(watch->display_) != watch->current_.screen_off) watch->look();
  return G_SOURCE_CONTINUE;
}

// Replies read while looking may bring events into XCB's queue without the
// socket turning readable again, so the queue is drained until it is empty.
void DeskCoverWatch::read_events() {
  // Every structure event of the root's children and every property change
  // of the root may move what lies over the desk, and the saver's event
  // starts or ends a blank screen; errors (a window gone while it was looked
  // at) change nothing.
  bool moved = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(display_.get())) {
    if ((event->response_type & 0x7f) != 0) moved = true;
    std::free(event);
  }
  if (moved) look_soon();
}

void DeskCoverWatch::look_soon() {
  if (!settle_) settle_ = g_timeout_add(kSettleMs, &DeskCoverWatch::on_settled, this);
}

void DeskCoverWatch::look() {
  DeskCover now;
  now.screen_off = screen_blank(display_);
  if (!now.screen_off) now.covered = windows_over(display_, desk_);
  if (now == current_) return;
  current_ = std::move(now);
  if (changed_) changed_(current_);
}

}  // namespace corvastel::platform
