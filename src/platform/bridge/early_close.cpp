#include "platform/bridge/early_close.h"

#include <memory>
#include <string>

#include "platform/runtime/callback_guard.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

struct Closing {
  GObjectPtr<SoupServerMessage> msg;
  std::string response;
  GObjectPtr<GIOStream> stream;
};

std::string raw_response(unsigned status, std::string_view text) {
  const char* phrase = soup_status_get_phrase(status);
  std::string out =
      "HTTP/1.1 " + std::to_string(status) + " " + (phrase ? phrase : "Error") +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(text.size()) +
      "\r\nConnection: close\r\n\r\n";
  out.append(text);
  return out;
}

void on_written(GObject* out, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Closing> closing(static_cast<Closing*>(data));
  guard_callback("bridge: closing a refused connection", [&] {
    // The peer may be gone already; the connection closes either way.
    g_output_stream_write_all_finish(G_OUTPUT_STREAM(out), result, nullptr, nullptr);
    g_io_stream_close(closing->stream.get(), nullptr, nullptr);
  });
}

// Runs once libsoup has left the message's I/O: only then may the connection
// be taken from it.
gboolean take_and_close(gpointer data) {
  std::unique_ptr<Closing> closing(static_cast<Closing*>(data));
  guard_callback("bridge: closing a refused connection", [&] {
    closing->stream = adopt(soup_server_message_steal_connection(closing->msg.get()));
    if (!closing->stream) return;
    GOutputStream* out = g_io_stream_get_output_stream(closing->stream.get());
    Closing* held = closing.get();
    g_output_stream_write_all_async(out, held->response.data(), held->response.size(),
                                    G_PRIORITY_DEFAULT, nullptr, &on_written, closing.release());
  });
  return G_SOURCE_REMOVE;
}

}  // namespace

void close_early(SoupServerMessage* msg, unsigned status, std::string_view text) {
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  soup_message_body_set_accumulate(body, FALSE);
  soup_message_body_truncate(body);
  soup_server_message_set_status(msg, status, nullptr);
  // Reading stops here; libsoup is inside this message's I/O, so the
  // connection is taken over from the main loop's next pass.
  soup_server_message_pause(msg);
  auto closing = std::make_unique<Closing>();
  closing->msg = retain(msg);
  closing->response = raw_response(status, text);
  g_idle_add_full(G_PRIORITY_DEFAULT, &take_and_close, closing.release(), nullptr);
}

}  // namespace corvastel::platform
