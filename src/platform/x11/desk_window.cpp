#include "platform/x11/desk_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/main_thread.h"
#include "platform/runtime/windows.h"
#include "platform/x11/desk_cover_watch.h"
#include "platform/x11/desk_stacking.h"

namespace corvastel::platform {
namespace {

constexpr const char* kGuardKey = "corvastel-desk-guard";
constexpr const char* kStackingKey = "corvastel-desk-stacking";
constexpr const char* kCoverKey = "corvastel-desk-cover";

GdkWindow* x11_window(const Window& window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window.gtk()));
  if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window)) return nullptr;
  return gdk_window;
}

DeskStackingGuard* stacking_of(GtkWidget* widget) {
  return static_cast<DeskStackingGuard*>(g_object_get_data(G_OBJECT(widget), kStackingKey));
}

// The bottom of the stack, or, where another client draws the desktop, just
// over that desktop window: lowering the desk window there would hide it.
void back_in_place(GtkWidget* widget) {
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  if (!gdk_window) return;
  gtk_window_set_keep_below(GTK_WINDOW(widget), TRUE);
  DeskStackingGuard* stacking = stacking_of(widget);
  if (stacking && stacking->foreign_desktop_present()) {
    stacking->keep_in_place();
  } else {
    gdk_window_lower(gdk_window);
  }
}

void drop_stacking(gpointer guard) {
  std::unique_ptr<DeskStackingGuard> ended(static_cast<DeskStackingGuard*>(guard));
}

// The guard needs the window's X11 id, so it lives from realizing to
// unrealizing.
void on_realize(GtkWidget* widget, gpointer) {
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window)) return;
  auto guard = DeskStackingGuard::start(gdk_x11_window_get_xid(gdk_window));
  if (!guard) return;  // no connection of its own: the window is only kept below
  g_object_set_data_full(G_OBJECT(widget), kStackingKey, guard.release(), drop_stacking);
}

void on_unrealize(GtkWidget* widget, gpointer) {
  g_object_set_data(G_OBJECT(widget), kStackingKey, nullptr);
}

// A window manager may drop the below state (a user's "always on top", a
// raise on click); each such change is undone.
gboolean on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer) {
  if ((event->changed_mask & GDK_WINDOW_STATE_BELOW) &&
      !(event->new_window_state & GDK_WINDOW_STATE_BELOW)) {
    back_in_place(widget);
  }
  return FALSE;
}

// A click raises the clicked window with most window managers.
gboolean on_focus_in(GtkWidget* widget, GdkEvent*, gpointer) {
  back_in_place(widget);
  return FALSE;
}

// GDK reports an X window destroyed behind its back as a destroy event, and
// GTK then destroys the window; what follows runs once that is done.
gboolean on_destroy_event(GtkWidget*, GdkEvent*, gpointer lost) {
  post_to_main(*static_cast<std::function<void()>*>(lost));
  return FALSE;
}

void drop_cover(gpointer watch) {
  std::unique_ptr<DeskCoverWatch> ended(static_cast<DeskCoverWatch*>(watch));
}

void drop_lost(gpointer lost, GClosure*) {
  std::unique_ptr<std::function<void()>> ended(static_cast<std::function<void()>*>(lost));
}

}  // namespace

std::optional<NativeWindowId> native_window_id(const Window& window) {
  GdkWindow* gdk_window = x11_window(window);
  if (!gdk_window) return std::nullopt;
  return static_cast<NativeWindowId>(gdk_x11_window_get_xid(gdk_window));
}

void prepare_desk_window(Window& window) {
  GtkWindow* gtk = window.gtk();
  gtk_window_set_type_hint(gtk, GDK_WINDOW_TYPE_HINT_DESKTOP);
  gtk_window_set_skip_pager_hint(gtk, TRUE);
  gtk_window_set_skip_taskbar_hint(gtk, TRUE);
  gtk_window_set_keep_below(gtk, TRUE);
  GtkWidget* widget = GTK_WIDGET(gtk);
  if (g_object_get_data(G_OBJECT(widget), kGuardKey)) return;
  g_object_set_data(G_OBJECT(widget), kGuardKey, GINT_TO_POINTER(1));
  gtk_widget_add_events(widget, GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(widget, "window-state-event", G_CALLBACK(on_state), nullptr);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
  g_signal_connect(widget, "realize", G_CALLBACK(on_realize), nullptr);
  g_signal_connect(widget, "unrealize", G_CALLBACK(on_unrealize), nullptr);
  if (gtk_widget_get_realized(widget)) on_realize(widget, nullptr);
}

void attach_desk_window(Window& window, NativeWindowId desktop) {
  GtkWidget* widget = GTK_WIDGET(window.gtk());
  GdkWindow* gdk_window = x11_window(window);
  if (!gdk_window) return;
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  // The desktop window belongs to another client and may be gone already.
  gdk_x11_display_error_trap_push(display);
  XSetTransientForHint(GDK_DISPLAY_XDISPLAY(display), gdk_x11_window_get_xid(gdk_window),
                       static_cast<::Window>(desktop));
  gdk_x11_display_error_trap_pop_ignored(display);
  back_in_place(widget);
}

void on_desk_window_lost(Window& window, std::function<void()> lost) {
  auto owned = std::make_unique<std::function<void()>>(std::move(lost));
  g_signal_connect_data(window.gtk(), "destroy-event", G_CALLBACK(on_destroy_event),
                        owned.release(), drop_lost, GConnectFlags{});
}

void watch_desk_cover(Window& window, std::function<void(const DeskCover&)> changed) {
  const auto id = native_window_id(window);
  if (!id) return;
  auto watch = DeskCoverWatch::start(*id, std::move(changed));
  if (!watch) return;
  g_object_set_data_full(G_OBJECT(window.gtk()), kCoverKey, watch.release(), drop_cover);
}

DeskCover desk_cover(const Window& window) {
  const auto* watch =
      static_cast<const DeskCoverWatch*>(g_object_get_data(G_OBJECT(window.gtk()), kCoverKey));
  return watch ? watch->current() : DeskCover{};
}

}  // namespace corvastel::platform
