#include "platform/runtime/upload_pool.h"

#include <cairo.h>

#include "platform/os/free_heap.h"

namespace corvastel::platform {
namespace {

constexpr const char* kPendingKey = "corvastel-upload-pool-release";
// A repaint handing over more than this makes cairo's pool at least eight
// times as large; a compact game's frame stays under it.
constexpr double kLargeRepaintBytes = 1 << 20;
// How long after the last large repaint: a burst of them (a page's start, a
// large area dragged) makes one pool, not one each. Kept short because the
// engine repaints a window that is not the active one whole about every ten
// seconds (it drops its copy of the window ten seconds after it is made and
// has the page paint it anew), and each such repaint makes a pool again.
constexpr guint kQuietMs = 1000;

gboolean release_now(gpointer data) {
  auto* widget = static_cast<GtkWidget*>(data);
  g_object_steal_data(G_OBJECT(widget), kPendingKey);
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window) return G_SOURCE_REMOVE;
  // Once the server has taken everything handed over so far, nothing in the
  // pool is in use but the one small picture asked for here.
  gdk_display_sync(gdk_window_get_display(window));
  cairo_surface_t* picture =
      gdk_window_create_similar_image_surface(window, CAIRO_FORMAT_ARGB32, 16, 16, 1);
  cairo_surface_destroy(picture);
  // The pool's own bookkeeping (about 0.8 MB for 64 MB) was on the heap.
  release_free_heap();
  return G_SOURCE_REMOVE;
}

void cancel_pending(gpointer source) { g_source_remove(GPOINTER_TO_UINT(source)); }

gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer) {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const int scale = gtk_widget_get_scale_factor(widget);
  const double bytes = (x2 - x1) * (y2 - y1) * scale * scale * 4;
  if (bytes > kLargeRepaintBytes) {
    // Replacing the data removes the pending release, so it waits anew.
    const guint source = g_timeout_add(kQuietMs, release_now, widget);
    g_object_set_data_full(G_OBJECT(widget), kPendingKey, GUINT_TO_POINTER(source), cancel_pending);
  }
  return FALSE;
}

}  // namespace

void release_upload_pool_after_large_repaints(GtkWidget* window) {
  g_signal_connect(window, "draw", G_CALLBACK(on_draw), nullptr);
}

}  // namespace corvastel::platform
