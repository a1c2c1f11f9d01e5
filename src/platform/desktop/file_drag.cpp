/*
 * Runs a GTK drag whose end is decided by GTK's signals. start_file_drag turns the paths into
 * addresses, connects three handlers to the window's widget and begins the drag; give_uris answers
 * requests for the data, and whichever comes first of the drag's end and the widget's destruction
 * leads to finish. The handlers share one heap-allocated Held, which finish deletes, so the weak
 * handle given to the caller expires with the drag.
 */
#include "platform/desktop/file_drag.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/windows.h"

namespace corvastel::platform {

struct FileDrag {
  GtkWidget* source = nullptr;
  GdkDragContext* context = nullptr;  // a reference of our own while the drag lasts
  std::vector<std::string> uris;
  std::function<void()> ended;
  gulong data_handler = 0;
  gulong end_handler = 0;
  gulong gone_handler = 0;
};

namespace {

// GTK's signal handlers hold one share of the drag; the caller's handle only
// looks at it.
using Held = std::shared_ptr<FileDrag>;

void give_uris(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
  auto& drag = **static_cast<Held*>(self);
  std::vector<gchar*> uris;
  // The array borrows the drag's strings and ends with a null pointer, as GTK expects; GTK makes
  // its own copy of the data.
  for (auto& uri : drag.uris) uris.push_back(uri.data());
  uris.push_back(nullptr);
  gtk_selection_data_set_uris(data, uris.data());
}

// Ends the drag once: the handlers go, the shares go, `ended` runs.
void finish(Held* held) {
  std::unique_ptr<Held> owned(held);
  FileDrag& drag = **owned;
  for (const gulong handler : {drag.data_handler, drag.end_handler, drag.gone_handler}) {
    if (handler) g_signal_handler_disconnect(drag.source, handler);
  }
  // What is still needed moves out first, because releasing the share may destroy the drag. For a
  // drag that got under way, the caller's weak handle has therefore expired by the time `ended`
  // runs.
  GdkDragContext* context = std::exchange(drag.context, nullptr);
  auto ended = std::move(drag.ended);
  owned.reset();
  if (context) g_object_unref(context);
  ended();
}

void on_end(GtkWidget*, GdkDragContext*, gpointer self) { finish(static_cast<Held*>(self)); }

// The window is going (the monitors changed, say): the drag, with its
// pointer grab, ends with it.
void on_source_gone(GtkWidget*, gpointer self) {
  auto* held = static_cast<Held*>(self);
  GdkDragContext* context = (*held)->context;
  // Cancelling ends the drag here, so its own end must not finish it again.
  g_signal_handler_disconnect((*held)->source, std::exchange((*held)->end_handler, 0));
  if (context) gtk_drag_cancel(context);
  // finish finds end_handler at zero and does not disconnect it a second time.
  finish(held);
}

GObjectPtr<GdkPixbuf> decode(const std::string& png) {
  if (png.empty()) return nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  const bool written = gdk_pixbuf_loader_write(
      loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  // The loader must be closed even after a failed write, so the close stands first in the
  // condition.
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr) || !written) return nullptr;
  // The pixbuf belongs to the loader, which goes on return, so we take a reference of our own.
  return retain(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

bool primary_button_down() {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return false;
  GdkModifierType mask{};
  gdk_device_get_state(pointer, gdk_get_default_root_window(), nullptr, &mask);
  return (mask & GDK_BUTTON1_MASK) != 0;
}

std::weak_ptr<FileDrag> start_file_drag(Window& window, const std::vector<std::string>& paths,
                                        std::function<void()> ended) {
  GtkWidget* source = GTK_WIDGET(window.gtk());
  auto drag = std::make_shared<FileDrag>();
  drag->source = source;
  for (const auto& path : paths) {
    // A single path that cannot become an address, such as a relative one, refuses the whole drag.
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) {
      ended();
      return {};
    }
    drag->uris.emplace_back(uri.get());
  }
  if (drag->uris.empty() || !gtk_widget_get_realized(source)) {
    ended();
    return {};
  }

  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  auto held = std::make_unique<Held>(drag);
  drag->data_handler = g_signal_connect(source, "drag-data-get", G_CALLBACK(give_uris), held.get());
  drag->end_handler = g_signal_connect(source, "drag-end", G_CALLBACK(on_end), held.get());
  drag->gone_handler = g_signal_connect(source, "destroy", G_CALLBACK(on_source_gone), held.get());
  // The 1 is the primary button. There is no event to pass, and -1, -1 makes GTK take the current
  // pointer position.
  GdkDragContext* context =
      gtk_drag_begin_with_coordinates(source, targets, GDK_ACTION_COPY, 1, nullptr, -1, -1);
  gtk_target_list_unref(targets);
  // `ended` must be in place before finish, which calls it from the drag.
  drag->ended = std::move(ended);
  if (!context) {
    finish(held.release());
    return {};
  }
  drag->context = GDK_DRAG_CONTEXT(g_object_ref(context));
  held.release();  // finish() takes it back
  return drag;
}

void set_file_drag_image(const std::weak_ptr<FileDrag>& handle, const std::string& png) {
  const auto drag = handle.lock();
  if (!drag || !drag->context) return;
  if (auto image = decode(png)) gtk_drag_set_icon_pixbuf(drag->context, image.get(), 0, 0);
}

}  // namespace corvastel::platform
