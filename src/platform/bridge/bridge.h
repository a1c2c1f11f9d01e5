#pragma once
// The loopback bridge: one HTTP server on 127.0.0.1 that serves the embedded
// pages, takes page commands and framework operations, and carries events.
#include <libsoup/soup.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/connection_gate.h"
#include "platform/bridge/event_channel.h"
#include "platform/bridge/runtime_file.h"
#include "platform/runtime/json.h"
#include "platform/runtime/path_handler.h"

namespace corvastel::platform {

class App;

class Bridge {
 public:
  // Listens on a random loopback port; nothing and an error text on failure.
  static std::unique_ptr<Bridge> start(App& app, std::string* error);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }
  std::string origin() const;                       // "http://127.0.0.1:<port>"
  std::string url(const std::string& route) const;  // origin + route
  EventChannel& events() { return events_; }
  // Stops listening and removes the runtime file (main thread). The object
  // stays usable by threads that still emit.
  void stop();
  // Answers GET requests under the route's prefix with its handler (main
  // thread, before the loop runs). The first matching route wins.
  void add_path_route(PathRoute route);
  // The handler of the first route whose prefix `path` starts with, or null.
  const PathHandler* path_handler(const std::string& path) const;

 private:
  explicit Bridge(App& app);
  static void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer self);
  static void on_got_headers(SoupServerMessage* msg, gpointer self);
  static void on_got_chunk(SoupServerMessage* msg, GBytes* chunk, gpointer self);
  static void on_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
                         gpointer self);
  static void on_websocket(SoupServer*, SoupServerMessage* msg, const char* path,
                           SoupWebsocketConnection* connection, gpointer self);

  // Decides on a request's headers, before any of its body is read.
  void admit(SoupServerMessage* msg);
  // Why a route refuses an authorised request (its status), if it does.
  std::optional<unsigned> route_refusal(SoupServerMessage* msg, const std::string& path,
                                        std::string_view method) const;
  void serve_asset(SoupServerMessage* msg, const std::string& path);
  void serve_command(SoupServerMessage* msg, const std::string& command);
  void serve_operation(SoupServerMessage* msg, const std::string& operation);

  App& app_;
  SoupServer* server_ = nullptr;  // owned
  uint16_t port_ = 0;
  std::string token_;
  std::string host_;  // "127.0.0.1:<port>"
  EventChannel events_;
  std::unique_ptr<RuntimeFile> runtime_file_;
  std::unique_ptr<ConnectionGate> gate_;
  std::vector<PathRoute> path_routes_;
};

}  // namespace corvastel::platform
