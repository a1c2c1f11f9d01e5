#pragma once
// Looks after the connections of the bridge's server. Any local user can
// reach a loopback port, so:
// - when the process runs out of descriptors, libsoup's listener stops for
//   good at its first failed accept; the gate sees the port waiting with
//   nobody accepting and listens again shortly, once descriptors return;
// - a connection that has made no authorised request after a short time is
//   closed;
// - another user may hold only a few such connections at once; the rest
//   are closed as they come. (The user we run as can read the token anyway,
//   so its connections are not counted.)
// - no connection may take the last quarter of the process's descriptors,
//   whoever makes it.
#include <gio/gio.h>
#include <libsoup/soup.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

struct GateLimits {
  unsigned unauthenticated_per_peer = 8;
  std::chrono::milliseconds idle{5000};
  std::chrono::milliseconds retry{200};
};

class ConnectionGate {
 public:
  // Has `server` listen on `listener` (bound and listening, on the main
  // context) and keeps it listening. Nothing and the error when it cannot.
  static std::unique_ptr<ConnectionGate> start(SoupServer* server, GObjectPtr<GSocket> listener,
                                               std::string* error, GateLimits limits = {});
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Stops looking after the listener and closes it.
  void stop();
  // A request begins on its connection: a new connection is counted, and
  // closed at once when its user holds too many already.
  void request_started(SoupServerMessage* msg);
  // The request's connection made an authorised request: it stays open as
  // long as its client keeps it.
  void authenticated(SoupServerMessage* msg);

 private:
  struct Connection {
    GObjectPtr<GSocket> socket;
    std::optional<uint32_t> peer;  // the user that connected, when known
    bool authenticated = false;
    bool shut = false;  // closed by us, not yet let go by libsoup
    std::chrono::steady_clock::time_point since;
  };

  ConnectionGate(SoupServer* server, GObjectPtr<GSocket> listener, GateLimits limits);
  static gboolean on_unaccepted(GSocket*, GIOCondition, gpointer self);
  static gboolean on_retry(gpointer self);
  static gboolean on_sweep(gpointer self);
  bool listen(GError** error);
  void watch_unaccepted();
  // Forgets closed connections and closes unauthenticated ones that waited
  // too long. Answers whether any unauthenticated one is left to time.
  bool sweep();
  unsigned unauthenticated_of(std::optional<uint32_t> peer) const;

  SoupServer* server_;
  GObjectPtr<GSocket> listener_;
  GateLimits limits_;
  uint16_t port_ = 0;
  // Connections whose descriptor is this high or higher are closed at once:
  // a quarter of the process's descriptors (32 to 256) stay for its work.
  int descriptor_ceiling_ = std::numeric_limits<int>::max();
  GSource* unaccepted_ = nullptr;  // owned
  guint retry_ = 0;
  guint sweep_ = 0;
  std::map<GSocket*, Connection> connections_;
};

}  // namespace corvastel::platform
