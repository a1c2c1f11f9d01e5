#include "platform/desktop/file_drag.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/windows.h"

namespace corvastel::platform {
namespace {

struct Drag {
  GtkWidget* source = nullptr;
  std::vector<std::string> uris;
  std::function<void()> ended;
  gulong data_handler = 0;
  gulong end_handler = 0;
};

void give_uris(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
  auto* drag = static_cast<Drag*>(self);
  std::vector<gchar*> uris;
  for (auto& uri : drag->uris) uris.push_back(uri.data());
  uris.push_back(nullptr);
  gtk_selection_data_set_uris(data, uris.data());
}

void on_end(GtkWidget*, GdkDragContext*, gpointer self) {
  std::unique_ptr<Drag> drag(static_cast<Drag*>(self));
  g_signal_handler_disconnect(drag->source, drag->data_handler);
  g_signal_handler_disconnect(drag->source, drag->end_handler);
  drag->ended();
}

GObjectPtr<GdkPixbuf> decode(const std::string& png) {
  if (png.empty()) return nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  const bool written = gdk_pixbuf_loader_write(
      loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr) || !written) return nullptr;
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

void start_file_drag(Window& window, const std::vector<std::string>& paths, const std::string& png,
                     std::function<void()> ended) {
  GtkWidget* source = GTK_WIDGET(window.gtk());
  auto drag = std::make_unique<Drag>();
  drag->source = source;
  drag->ended = std::move(ended);
  for (const auto& path : paths) {
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) return drag->ended();
    drag->uris.emplace_back(uri.get());
  }
  if (drag->uris.empty() || !gtk_widget_get_realized(source)) return drag->ended();

  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  Drag* raw = drag.get();
  raw->data_handler = g_signal_connect(source, "drag-data-get", G_CALLBACK(give_uris), raw);
  raw->end_handler = g_signal_connect(source, "drag-end", G_CALLBACK(on_end), raw);
  GdkDragContext* context =
      gtk_drag_begin_with_coordinates(source, targets, GDK_ACTION_COPY, 1, nullptr, -1, -1);
  gtk_target_list_unref(targets);
  if (!context) {
    g_signal_handler_disconnect(source, raw->data_handler);
    g_signal_handler_disconnect(source, raw->end_handler);
    return drag->ended();
  }
  drag.release();  // on_end takes it back
  if (auto image = decode(png)) gtk_drag_set_icon_pixbuf(context, image.get(), 0, 0);
}

}  // namespace corvastel::platform
