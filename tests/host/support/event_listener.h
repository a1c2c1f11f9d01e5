#pragma once
// Listens to the application's events the way a page does: one WebSocket to
// the bridge in the name of a window, listening for one event name. Frames
// arrive while the test runs the main context (pump_until).
#include <libsoup/soup.h>

#include <string>
#include <vector>

#include "platform/bridge/bridge.h"
#include "platform/runtime/app.h"
#include "platform/runtime/json.h"
#include "test_app.h"

namespace corvastel::testing {

class EventListener {
 public:
  // Connects as `label` (a window of the app) and listens for `event`;
  // listening() tells whether the bridge has acknowledged it.
  EventListener(platform::App& app, const std::string& label, const std::string& event)
      : session_(soup_session_new()), cancellable_(g_cancellable_new()) {
    const std::string url = "ws://127.0.0.1:" + std::to_string(app.bridge().port()) +
                            "/events?label=" + label + "&token=" + app.bridge().token();
    SoupMessage* message = soup_message_new("GET", url.c_str());
    event_ = event;
    connecting_ = true;
    soup_session_websocket_connect_async(session_, message, nullptr, nullptr, G_PRIORITY_DEFAULT,
                                         cancellable_, &EventListener::on_connected, this);
    g_object_unref(message);
    pump_until([this] { return listening_ || failed_; });
  }

  ~EventListener() {
    // The connect callback holds this object: let it finish first.
    if (connecting_) {
      g_cancellable_cancel(cancellable_);
      pump_until([this] { return !connecting_; });
    }
    g_object_unref(cancellable_);
    if (connection_) {
      g_signal_handlers_disconnect_by_data(connection_, this);
      if (soup_websocket_connection_get_state(connection_) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_close(connection_, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
      g_object_unref(connection_);
    }
    g_object_unref(session_);
  }

  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  bool listening() const { return listening_; }
  // The bridge refused the connection.
  bool refused() const { return failed_; }
  // The connection was open and has been closed.
  bool closed() const { return closed_; }
  // The payloads received so far, in order.
  const std::vector<platform::Json>& payloads() const { return payloads_; }

 private:
  static void on_connected(GObject* session, GAsyncResult* result, gpointer self_ptr) {
    auto* self = static_cast<EventListener*>(self_ptr);
    self->connecting_ = false;
    self->connection_ =
        soup_session_websocket_connect_finish(SOUP_SESSION(session), result, nullptr);
    if (!self->connection_) {
      self->failed_ = true;
      return;
    }
    g_signal_connect(self->connection_, "message", G_CALLBACK(&EventListener::on_message), self);
    g_signal_connect(self->connection_, "closed", G_CALLBACK(&EventListener::on_closed), self);
    const std::string listen = platform::Json{{"listen", self->event_}}.dump();
    soup_websocket_connection_send_text(self->connection_, listen.c_str());
  }

  static void on_closed(SoupWebsocketConnection*, gpointer self_ptr) {
    static_cast<EventListener*>(self_ptr)->closed_ = true;
  }

  static void on_message(SoupWebsocketConnection*, gint, GBytes* message, gpointer self_ptr) {
    auto* self = static_cast<EventListener*>(self_ptr);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(message, &size));
    const auto frame = platform::Json::parse(std::string_view(data, size), nullptr, false);
    if (!frame.is_object()) return;
    if (frame.contains("listening")) {
      self->listening_ = true;
    } else if (frame.value("event", "") == self->event_ && frame.contains("payload")) {
      self->payloads_.push_back(frame["payload"]);
    }
  }

  SoupSession* session_;
  GCancellable* cancellable_;
  bool connecting_ = false;
  SoupWebsocketConnection* connection_ = nullptr;
  std::string event_;
  bool listening_ = false;
  bool failed_ = false;
  bool closed_ = false;
  std::vector<platform::Json> payloads_;
};

}  // namespace corvastel::testing
