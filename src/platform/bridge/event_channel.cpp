/*
 * Pushes named events from the host to web pages over WebSockets. Pages send text frames such as
 * {"listen": "saved"} or {"unlisten": "saved"}, which on_message turns into a set of names per
 * connection. Emitters on whatever thread put a finished frame into queue_ under mutex_, and one
 * posted drain sends the batch on the main thread to the open connections whose set holds the
 * name. pages_ has no lock, so it must stay on the main thread; on_closed takes a connection out
 * of it.
 */
#include "platform/bridge/event_channel.h"

#include <algorithm>

#include "platform/runtime/callback_guard.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/json_read.h"
#include "platform/runtime/main_thread.h"

namespace corvastel::platform {

struct EventChannel::Page {
  SoupWebsocketConnection* connection;  // one reference held
  std::string label;
  std::set<std::string> listening;
  // The ids are kept because disconnecting is done by id, in on_closed or in the destructor.
  gulong message_handler = 0;
  gulong closed_handler = 0;
};

EventChannel::EventChannel() = default;

// The connections may live on through references held elsewhere, so the handlers go first: a later
// signal would otherwise reach a destroyed channel. No close frame is sent here.
EventChannel::~EventChannel() {
  for (auto& page : pages_) {
    g_signal_handler_disconnect(page->connection, page->message_handler);
    g_signal_handler_disconnect(page->connection, page->closed_handler);
    g_object_unref(page->connection);
  }
}

void EventChannel::add(SoupWebsocketConnection* connection, std::string label) {
  auto page = std::make_unique<Page>();
  page->connection = connection;
  // Our own reference, given back by on_closed or the destructor. The new page's set of names is
  // empty, so it gets no event until it asks for one.
  g_object_ref(connection);
  page->label = std::move(label);
  page->message_handler =
      g_signal_connect(connection, "message", G_CALLBACK(&EventChannel::on_message), this);
  page->closed_handler =
      g_signal_connect(connection, "closed", G_CALLBACK(&EventChannel::on_closed), this);
  pages_.push_back(std::move(page));
}

void EventChannel::drop(const std::string& label) {
  // Closing may report "closed" at once, which edits pages_: collect first.
  std::vector<GObjectPtr<SoupWebsocketConnection>> closing;
  for (const auto& page : pages_) {
    // on_closed gives up the page's reference, perhaps during the close call below; this extra one
    // keeps the connection valid until the loop is done.
    if (page->label == label) closing.push_back(retain(page->connection));
  }
  for (const auto& connection : closing) {
    // A connection that is already closing is left to finish; it leaves pages_ through on_closed.
    if (soup_websocket_connection_get_state(connection.get()) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_close(connection.get(), SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
  }
}

size_t EventChannel::connection_count() const { return pages_.size(); }

void EventChannel::on_message(SoupWebsocketConnection* connection, gint type, GBytes* message,
                              gpointer self_ptr) {
  guard_callback(
      "event socket: message",
      [&] {
        auto* self = static_cast<EventChannel*>(self_ptr);
        // Binary frames are ignored and the socket stays open.
        if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
        auto it = std::find_if(self->pages_.begin(), self->pages_.end(),
                               [&](const auto& p) { return p->connection == connection; });
        if (it == self->pages_.end()) return;
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(message, &size));
        // A frame that is no JSON object, or nests too deep, is no page's.
        const JsonRead read = read_json(std::string_view(data, size));
        if (!read.value || !read.value->is_object()) return;
        const Json& frame = *read.value;
        if (auto listen = frame.find("listen"); listen != frame.end() && listen->is_string()) {
          std::set<std::string>& listening = (*it)->listening;
          const std::string name = listen->get<std::string>();
          // A page listens to a handful of events; a socket that asks for more,
          // or for a name no event has, is not a page of ours.
          if (name.size() > kMaxEventNameLength ||
              (!listening.contains(name) && listening.size() >= kMaxEventNames)) {
            // With 64 names held, a new 65th closes the socket, while repeating one of the 64
            // passes. A name of 128 bytes is accepted, one of 129 is not.
            soup_websocket_connection_close(
                connection, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION,
                name.size() > kMaxEventNameLength ? "event name too long" : "too many event names");
            return;
          }
          // Inserting comes before the acknowledgement, so a page that has read it is sure to be
          // counted by later drains. A repeated name changes nothing but is acknowledged again.
          listening.insert(name);
          const std::string ack = dump_json(OrderedJson{{"listening", *listen}});
          soup_websocket_connection_send_text(connection, ack.c_str());
        } else if (auto un = frame.find("unlisten"); un != frame.end() && un->is_string()) {
          (*it)->listening.erase(un->get<std::string>());
        }
      },
      [&] {
        soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_SERVER_ERROR, nullptr);
      });
}

void EventChannel::on_closed(SoupWebsocketConnection* connection, gpointer self_ptr) {
  guard_callback("event socket: closed", [&] {
    auto* self = static_cast<EventChannel*>(self_ptr);
    auto it = std::find_if(self->pages_.begin(), self->pages_.end(),
                           [&](const auto& p) { return p->connection == connection; });
    if (it == self->pages_.end()) return;
    // The ids live in the Page that erase destroys, so both are read before it goes.
    g_signal_handler_disconnect(connection, (*it)->message_handler);
    g_signal_handler_disconnect(connection, (*it)->closed_handler);
    g_object_unref(connection);
    self->pages_.erase(it);
  });
}

namespace {

// Builds the text once, on the emitter's thread, for all receivers: event "saved" with payload 3
// gives {"event":"saved","payload":3}.
std::string frame_of(const std::string& event, OrderedJson payload) {
  OrderedJson frame;
  frame["event"] = event;
  frame["payload"] = std::move(payload);
  return dump_json(frame);
}

}  // namespace

void EventChannel::emit(const std::string& event, OrderedJson payload) {
  queue({event, frame_of(event, std::move(payload)), std::nullopt});
}

void EventChannel::emit_to(const std::string& label, const std::string& event,
                           OrderedJson payload) {
  queue({event, frame_of(event, std::move(payload)), label});
}

void EventChannel::queue(Queued queued) {
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(queued));
    // Three emits before the main thread gets round to it yield post = true, false, false: one
    // drain carries all three. Posting waits until the lock is released, as drain takes the same
    // mutex.
    post = !drain_posted_;
    drain_posted_ = true;
  }
  // One drain for everything queued keeps a single order for all emitters.
  if (post) post_to_main([this] { drain(); });
}

void EventChannel::drain() {
  std::deque<Queued> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out lets the sends run without the lock. The flag is cleared under the
    // same lock, so an event queued from here on posts a new drain and is not stranded.
    batch.swap(queue_);
    drain_posted_ = false;
  }
  for (const auto& queued : batch) {
    for (const auto& page : pages_) {
      // The set is read at delivery, not at emit: a page that began listening in between still
      // gets the event.
      if (!page->listening.contains(queued.event)) continue;
      if (queued.label && page->label != *queued.label) continue;
      // A closing connection stays in pages_ until "closed" arrives, and libsoup accepts text only
      // on an open one.
      if (soup_websocket_connection_get_state(page->connection) != SOUP_WEBSOCKET_STATE_OPEN)
        continue;
      soup_websocket_connection_send_text(page->connection, queued.frame.c_str());
    }
  }
}

}  // namespace corvastel::platform
