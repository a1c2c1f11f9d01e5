// Test build only: lets an end-to-end test run script in a window's page.
// Linked into the probe executable (never into the product), it reads one
// JSON request per line on standard input, {"id", "label", "script"}, runs
// the script as the body of an async function in the page of the window with
// that label, and writes one JSON line per answer on standard output:
// {"id", "value"} or {"id", "error"}.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "platform/runtime/json.h"

namespace {

using corvastel::platform::dump_json;
using corvastel::platform::Json;

void answer(const Json& line) {
  std::fputs((dump_json(line) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

WebKitWebView* view_of(const std::string& label) {
  WebKitWebView* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item && !found; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* role = gtk_window_get_role(window);
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (role && label == role && child && WEBKIT_IS_WEB_VIEW(child)) found = WEBKIT_WEB_VIEW(child);
  }
  g_list_free(windows);
  return found;
}

void on_finished(GObject* view, GAsyncResult* result, gpointer id_ptr) {
  const auto id = GPOINTER_TO_INT(id_ptr);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    answer({{"id", id}, {"error", error ? error->message : "no result"}});
    if (error) g_error_free(error);
    return;
  }
  Json out = nullptr;
  if (!jsc_value_is_undefined(value)) {
    char* text = jsc_value_to_json(value, 0);
    out = Json::parse(text ? text : "null", nullptr, false);
    g_free(text);
  }
  g_object_unref(value);
  answer({{"id", id}, {"value", out}});
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer) {
  char* line = nullptr;
  gsize length = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
  if (status == G_IO_STATUS_EOF || (condition & (G_IO_HUP | G_IO_ERR) && !line))
    return G_SOURCE_REMOVE;
  const Json request = Json::parse(line ? line : "", nullptr, false);
  g_free(line);
  if (!request.is_object()) return G_SOURCE_CONTINUE;
  const int id = request.value("id", 0);
  WebKitWebView* view = view_of(request.value("label", ""));
  if (!view) {
    answer({{"id", id}, {"error", "no such window"}});
    return G_SOURCE_CONTINUE;
  }
  const std::string script = request.value("script", "");
  webkit_web_view_call_async_javascript_function(view, script.c_str(), -1, nullptr, nullptr,
                                                 nullptr, nullptr, on_finished,
                                                 GINT_TO_POINTER(id));
  return G_SOURCE_CONTINUE;
}

// Registered before main runs; the application's main loop serves it.
const bool kListening = [] {
  GIOChannel* channel = g_io_channel_unix_new(0);
  g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input,
                 nullptr);
  g_io_channel_unref(channel);
  return true;
}();

}  // namespace
