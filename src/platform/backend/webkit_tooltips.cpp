#include "platform/backend/webkit_tooltips.h"

namespace corvastel::platform {
namespace {

// Set on the view from a press until the next move of the pointer.
constexpr char kQuiet[] = "corvastel-tooltips-quiet";

// Sees every event of the view before the view handles it.
gboolean on_event(GtkWidget* view, GdkEvent* event, gpointer) {
  switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_KEY_PRESS:
      g_object_set_data(G_OBJECT(view), kQuiet, GINT_TO_POINTER(1));
      break;
    case GDK_MOTION_NOTIFY:
      g_object_set_data(G_OBJECT(view), kQuiet, nullptr);
      break;
    default:
      break;
  }
  return FALSE;
}

// Runs before the view's own answer; stopping the emission there leaves the
// answer "no tooltip", which hides one that is up.
gboolean on_query(GtkWidget* view, gint, gint, gboolean keyboard, GtkTooltip*, gpointer) {
  if (keyboard || g_object_get_data(G_OBJECT(view), kQuiet) == nullptr) return FALSE;
  g_signal_stop_emission_by_name(view, "query-tooltip");
  return FALSE;
}

}  // namespace

void quiet_tooltips_after_press(WebKitWebView* view) {
  g_signal_connect(view, "event", G_CALLBACK(on_event), nullptr);
  g_signal_connect(view, "query-tooltip", G_CALLBACK(on_query), nullptr);
}

}  // namespace corvastel::platform
