// A bare libsoup server on loopback that echoes each POST body: the floor
// against which the bridge's command round trip is measured.
#include <glib-unix.h>
#include <libsoup/soup.h>

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

// Lives for the whole process, as SOUP_MEMORY_STATIC requires: libsoup keeps the pointer and makes
// no copy.
constexpr std::string_view kPage = "<!doctype html><title>echo</title>";

void handle(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
  const std::string_view method = soup_server_message_get_method(msg);
  if (method == "POST") {
    SoupMessageBody* body = soup_server_message_get_request_body(msg);
    GBytes* bytes = soup_message_body_flatten(body);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    // Copied because data belongs to bytes, which is released on the next line.
    soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, data, size);
    g_bytes_unref(bytes);
    return;
  }
  // Methods other than POST get the fixed page, also with status 200.
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, kPage.data(),
                                   kPage.size());
}

// Runs from the main loop, not in signal context, so the loop can be stopped normally and main
// goes on to its cleanup.
gboolean quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  GError* error = nullptr;
  // Port 0 lets the system pick a free port, which is why it has to be read back and printed
  // below.
  if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::fprintf(stderr, "listen failed: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  std::printf("%d\n", g_uri_get_port(static_cast<GUri*>(uris->data)));
  // Standard output is fully buffered when it is a pipe; without the flush the parent would keep
  // waiting for the port line.
  std::fflush(stdout);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGTERM, quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  g_object_unref(server);
  return 0;
}
