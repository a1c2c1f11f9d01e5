#pragma once
// One WebSocket per page. A page names the events it listens to; the host
// sends each event to every page listening for it, in the order emitted.
#include <libsoup/soup.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/json.h"

namespace corvastel::platform {

// What one page may ask to listen to.
inline constexpr size_t kMaxEventNames = 64;
inline constexpr size_t kMaxEventNameLength = 128;  // bytes

class EventChannel {
 public:
  EventChannel();
  ~EventChannel();
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  // Takes a newly opened connection of a page (main thread).
  void add(SoupWebsocketConnection* connection, std::string label);
  // Closes the connections of the window `label`, which has gone (main thread).
  void drop(const std::string& label);
  // Any thread. Delivered on the main thread.
  void emit(const std::string& event, OrderedJson payload);
  // The same, to the pages of one window only.
  void emit_to(const std::string& label, const std::string& event, OrderedJson payload);
  size_t connection_count() const;

 private:
  struct Page;
  static void on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self);
  static void on_closed(SoupWebsocketConnection* connection, gpointer self);
  struct Queued {
    std::string event;
    std::string frame;
    std::optional<std::string> label;  // absent: every window
  };
  void queue(Queued queued);
  void drain();

  std::vector<std::unique_ptr<Page>> pages_;  // main thread only
  std::mutex mutex_;
  std::deque<Queued> queue_;
  bool drain_posted_ = false;
};

}  // namespace corvastel::platform
