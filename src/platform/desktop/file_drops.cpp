/*
 * Puts our drag handlers in front of those of a window's content and turns GTK's signals into
 * enter, over, drop and leave events. on_motion asks for the data at the first motion, on_data
 * turns the answer into enter, later motions give over, and on_drop asks again so that on_data can
 * report the drop and finish the drag. Drags that do not offer files from outside are emitted
 * again for the content's blocked handlers. A window's handlers work on one Drops, owned by the
 * widget, whose flags say how far the drag has come.
 */
#include "platform/desktop/file_drops.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/windows.h"

namespace corvastel::platform {
namespace {

// One window's drop state: a drag from outside is "inside" from its first
// motion; its paths come with the data asked for then ("enter"), and again
// at the drop.
struct Drops {
  std::function<void(FileDropEvent)> on_event;
  GtkWidget* widget = nullptr;
  GtkTargetList* uri_targets = gtk_target_list_new(nullptr, 0);
  bool inside = false;
  // Set once the first paths have arrived and enter is sent; over events wait for it.
  bool entered = false;
  // Tells on_data that the next data belongs to the drop, and keeps leave_now from ending the drag
  // before it arrives.
  bool dropping = false;
  guint pending_leave = 0;
  double x = 0;
  double y = 0;
  // The content's own drop handlers (a web view connects them on its
  // construction, before ours): blocked, and run through ours for every
  // drag that is not files from outside.
  std::vector<std::pair<guint, gulong>> content_handlers;
  bool forwarding = false;

  Drops() { gtk_target_list_add_uri_targets(uri_targets, 0); }
  ~Drops() {
    // The idle callback holds a raw pointer to this object, so it must not outlive it.
    if (pending_leave) g_source_remove(pending_leave);
    gtk_target_list_unref(uri_targets);
  }

  // Another program's drag that offers files.
  bool ours(GdkDragContext* context) const {
    return gtk_drag_get_source_widget(context) == nullptr &&
           gtk_drag_dest_find_target(widget, context, uri_targets) != GDK_NONE;
  }
  void at(gint wx, gint wy) {
    // GTK reports logical pixels: at scale 2 a motion at 100, 50 becomes 200, 100.
    const int scale = std::max(1, gtk_widget_get_scale_factor(widget));
    x = static_cast<double>(wx) * scale;
    y = static_cast<double>(wy) * scale;
  }
  void ask_for_paths(GdkDragContext* context, guint time) {
    gtk_drag_get_data(widget, context, gtk_drag_dest_find_target(widget, context, uri_targets),
                      time);
  }
  void emit(FileDropKind kind, std::vector<std::string> paths = {}) {
    on_event(FileDropEvent{kind, std::move(paths), x, y});
  }
  void reset() { inside = entered = dropping = false; }
  void cancel_leave() {
    if (pending_leave) g_source_remove(pending_leave);
    pending_leave = 0;
  }

  void set_content_blocked(guint signal, bool blocked) {
    for (const auto& [id_signal, handler] : content_handlers) {
      if (id_signal != signal) continue;
      if (blocked) {
        // GLib counts blocks per handler, so each unblock in forward is paired with one block.
        g_signal_handler_block(widget, handler);
      } else {
        g_signal_handler_unblock(widget, handler);
      }
    }
  }
  // Emits the signal again with the content's handlers let through.
  template <class... Args>
  void forward(const char* name, Args... args) {
    const guint signal = g_signal_lookup(name, GTK_TYPE_WIDGET);
    set_content_blocked(signal, false);
    // Our own handlers see this nested emission too and return at once while the flag is set;
    // otherwise they would forward it again without end.
    forwarding = true;
    g_signal_emit_by_name(widget, name, args...);
    forwarding = false;
    set_content_blocked(signal, true);
  }
  void take_over_content_handlers() {
    for (const char* name : {"drag-motion", "drag-leave", "drag-drop", "drag-data-received"}) {
      const guint signal = g_signal_lookup(name, GTK_TYPE_WIDGET);
      // Blocking a handler takes it out of the next search for unblocked ones, which ends the
      // loop.
      while (const gulong handler = g_signal_handler_find(
                 widget,
                 static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED),
                 signal, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(widget, handler);
        content_handlers.emplace_back(signal, handler);
      }
    }
  }
};

std::vector<std::string> paths_of(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** at = uris; at && *at; ++at) {
    // Addresses with no local path are left out. The conversion also decodes escapes, so a name
    // sent as "a%20b" becomes "a b".
    GCharPtr path(g_filename_from_uri(*at, nullptr, nullptr));
    if (path) paths.emplace_back(path.get());
  }
  g_strfreev(uris);
  return paths;
}

gboolean on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer p) {
  auto* drops = static_cast<Drops*>(p);
  if (drops->forwarding) return FALSE;
  if (!drops->ours(context)) {
    gboolean taken = FALSE;
    drops->forward("drag-motion", context, x, y, time, &taken);
    return taken;
  }
  // A motion after a leave means the drag is still here, so the pending leave is dropped.
  drops->cancel_leave();
  drops->at(x, y);
  if (!drops->inside) {
    drops->inside = true;
    drops->ask_for_paths(context, time);
  } else if (drops->entered) {
    drops->emit(FileDropKind::over);
  }
  const GdkDragAction suggested = gdk_drag_context_get_suggested_action(context);
  // A motion we take must be answered with a status; copy stands in when the source suggests
  // nothing.
  gdk_drag_status(context, suggested ? suggested : GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean leave_now(gpointer p) {
  auto* drops = static_cast<Drops*>(p);
  drops->pending_leave = 0;
  if (drops->inside && !drops->dropping) {
    // No leave is sent here for a drag whose enter never went out.
    if (drops->entered) drops->emit(FileDropKind::leave);
    drops->reset();
  }
  return G_SOURCE_REMOVE;
}

// A drop is announced by a leave first: the leave waits for the loop to be
// idle, and a drop in between cancels it.
void on_leave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer p) {
  auto* drops = static_cast<Drops*>(p);
  if (drops->forwarding) return;
  if (!drops->inside) return drops->forward("drag-leave", context, time);
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (!drops->pending_leave) drops->pending_leave = g_idle_add(leave_now, drops);
}

gboolean on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer p) {
  auto* drops = static_cast<Drops*>(p);
  if (drops->forwarding) return FALSE;
  if (!drops->ours(context)) {
    gboolean taken = FALSE;
    drops->forward("drag-drop", context, x, y, time, &taken);
    return taken;
  }
  drops->cancel_leave();
  // Set again in case a leave has already cleared it, as on_data forwards data that arrives while
  // it is unset.
  drops->inside = true;
  drops->dropping = true;
  drops->at(x, y);
  drops->ask_for_paths(context, time);
  return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
             guint info, guint time, gpointer p) {
  auto* drops = static_cast<Drops*>(p);
  if (drops->forwarding) return;
  if (!drops->inside || !drops->ours(context))
    return drops->forward("drag-data-received", context, x, y, data, info, time);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  auto paths = paths_of(data);
  if (drops->dropping) {
    // Taken before the move below, which empties the list. A drop with no usable path is reported
    // as a leave and finished as unsuccessful.
    const bool any = !paths.empty();
    drops->emit(any ? FileDropKind::drop : FileDropKind::leave, std::move(paths));
    drops->reset();
    gtk_drag_finish(context, any, FALSE, time);
  } else if (!drops->entered) {
    drops->entered = true;
    drops->emit(FileDropKind::enter, std::move(paths));
  }
}

}  // namespace

void take_file_drops(Window& window, std::function<void(FileDropEvent)> on_event) {
  GtkWidget* top = GTK_WIDGET(window.gtk());
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(top));
  GtkWidget* widget = child ? child : top;
  auto drops = std::make_unique<Drops>();
  drops->on_event = std::move(on_event);
  drops->widget = widget;
  // The window's content (a web view) takes drops of its own and keeps
  // them for everything but files from outside; a bare window becomes a
  // drop target for files.
  GtkTargetList* existing = child ? gtk_drag_dest_get_target_list(widget) : nullptr;
  if (existing) {
    gtk_target_list_add_uri_targets(existing, 0);
  } else {
    // No default behaviour is asked for, so our handlers set the status, fetch the data and finish
    // the drag themselves.
    gtk_drag_dest_set(widget, static_cast<GtkDestDefaults>(0), nullptr, 0,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    gtk_drag_dest_set_target_list(widget, drops->uri_targets);
  }
  // This must come before our own handlers are connected, or the search would find and block them
  // as well.
  if (child) drops->take_over_content_handlers();
  // The handlers use the raw pointer, which stays valid when release hands ownership to the
  // widget.
  Drops* raw = drops.get();
  g_signal_connect(widget, "drag-motion", G_CALLBACK(on_motion), raw);
  g_signal_connect(widget, "drag-leave", G_CALLBACK(on_leave), raw);
  g_signal_connect(widget, "drag-drop", G_CALLBACK(on_drop), raw);
  g_signal_connect(widget, "drag-data-received", G_CALLBACK(on_data), raw);
  // The state lives as long as the widget.
  g_object_set_data_full(
      G_OBJECT(widget), "corvastel-file-drops", drops.release(),
      +[](gpointer p) { std::unique_ptr<Drops> gone(static_cast<Drops*>(p)); });
}

}  // namespace corvastel::platform
