#include "platform/bridge/connection_gate.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/runtime/callback_guard.h"

namespace corvastel::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often connections that have not shown the token are looked at, while
// there are any.
constexpr guint kSweepMs = 1000;

uint16_t port_of(GSocketAddress* address) {
  if (!address || !G_IS_INET_SOCKET_ADDRESS(address)) return 0;
  return g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address));
}

// The user whose socket connected from `client_port` to `server_port` over
// loopback, as the kernel's table of TCP sockets tells it; nothing when it
// cannot be read.
std::optional<uint32_t> peer_user(uint16_t client_port, uint16_t server_port) {
  std::unique_ptr<FILE, decltype(&std::fclose)> table(std::fopen("/proc/net/tcp", "re"),
                                                      &std::fclose);
  if (!table) return std::nullopt;
  char line[512];
  if (!std::fgets(line, sizeof line, table.get())) return std::nullopt;  // the heading
  while (std::fgets(line, sizeof line, table.get())) {
    unsigned local_address = 0, local_port = 0, remote_address = 0, remote_port = 0, state = 0;
    unsigned long user = 0;
    if (std::sscanf(line, " %*u: %8X:%4X %8X:%4X %2X %*X:%*X %*X:%*X %*X %lu", &local_address,
                    &local_port, &remote_address, &remote_port, &state, &user) != 6)
      continue;
    if (local_port == client_port && remote_port == server_port && local_address == remote_address)
      return static_cast<uint32_t>(user);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<ConnectionGate> ConnectionGate::start(SoupServer* server,
                                                      GObjectPtr<GSocket> listener,
                                                      std::string* error, GateLimits limits) {
  std::unique_ptr<ConnectionGate> gate(new ConnectionGate(server, std::move(listener), limits));
  GError* raw = nullptr;
  if (!gate->listen(&raw)) {
    GErrorPtr failure(raw);
    if (error) *error = failure ? failure->message : "cannot listen";
    return nullptr;
  }
  gate->watch_unaccepted();
  return gate;
}

ConnectionGate::ConnectionGate(SoupServer* server, GObjectPtr<GSocket> listener, GateLimits limits)
    : server_(server), listener_(std::move(listener)), limits_(limits) {
  GObjectPtr<GSocketAddress> local(g_socket_get_local_address(listener_.get(), nullptr));
  port_ = port_of(local.get());
  rlimit descriptors{};
  if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
    const auto limit = static_cast<int>(std::min<rlim_t>(descriptors.rlim_cur, 1 << 20));
    descriptor_ceiling_ = limit - std::clamp(limit / 4, 32, 256);
  }
}

ConnectionGate::~ConnectionGate() { stop(); }

void ConnectionGate::stop() {
  if (unaccepted_) {
    g_source_destroy(unaccepted_);
    g_source_unref(std::exchange(unaccepted_, nullptr));
  }
  if (retry_) g_source_remove(std::exchange(retry_, 0));
  if (sweep_) g_source_remove(std::exchange(sweep_, 0));
  if (listener_) g_socket_close(listener_.get(), nullptr);
}

bool ConnectionGate::listen(GError** error) {
  return soup_server_listen_socket(server_, listener_.get(),
                                   static_cast<SoupServerListenOptions>(0), error);
}

// libsoup's listener accepts at the default priority; this watch, below it,
// runs only when the port has connections waiting and no listener took
// them: libsoup's gave up after an accept failed (no descriptor left).
void ConnectionGate::watch_unaccepted() {
  if (unaccepted_ || g_socket_is_closed(listener_.get())) return;
  unaccepted_ = g_socket_create_source(listener_.get(), G_IO_IN, nullptr);
  g_source_set_priority(unaccepted_, G_PRIORITY_LOW);
  g_source_set_callback(unaccepted_, G_SOURCE_FUNC(&ConnectionGate::on_unaccepted), this, nullptr);
  g_source_attach(unaccepted_, g_main_context_default());
}

gboolean ConnectionGate::on_unaccepted(GSocket*, GIOCondition, gpointer self) {
  auto* gate = static_cast<ConnectionGate*>(self);
  guard_callback("bridge: listening again", [&] {
    // Idle connections may go now; listening starts again shortly, once
    // others may have let go too.
    gate->sweep();
    if (!gate->retry_)
      gate->retry_ = g_timeout_add(static_cast<guint>(gate->limits_.retry.count()),
                                   &ConnectionGate::on_retry, gate);
  });
  g_source_unref(std::exchange(gate->unaccepted_, nullptr));
  return G_SOURCE_REMOVE;
}

gboolean ConnectionGate::on_retry(gpointer self) {
  auto* gate = static_cast<ConnectionGate*>(self);
  gate->retry_ = 0;
  guard_callback("bridge: listening again", [&] {
    if (g_socket_is_closed(gate->listener_.get())) return;
    gate->listen(nullptr);
    gate->watch_unaccepted();
  });
  return G_SOURCE_REMOVE;
}

gboolean ConnectionGate::on_sweep(gpointer self) {
  auto* gate = static_cast<ConnectionGate*>(self);
  bool more = false;
  guard_callback("bridge: closing idle connections", [&] { more = gate->sweep(); });
  if (!more) gate->sweep_ = 0;
  return more ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

unsigned ConnectionGate::unauthenticated_of(std::optional<uint32_t> peer) const {
  unsigned count = 0;
  for (const auto& [socket, connection] : connections_)
    if (!connection.authenticated && connection.peer == peer && !g_socket_is_closed(socket))
      ++count;
  return count;
}

void ConnectionGate::request_started(SoupServerMessage* msg) {
  GSocket* socket = soup_server_message_get_socket(msg);
  if (!socket || connections_.contains(socket)) return;
  sweep();
  const auto peer = peer_user(port_of(soup_server_message_get_remote_address(msg)), port_);
  const bool ourselves = peer && *peer == ::geteuid();
  Connection connection{retain(socket), peer, false, false, Clock::now()};
  // Descriptors are handed out lowest first, so a connection that got one
  // this high came while few are left. It is closed whoever made it: the
  // rest are kept for the host's own work, and GLib ends the process when it
  // cannot get a descriptor it needs.
  const bool last_descriptors = g_socket_get_fd(socket) >= descriptor_ceiling_;
  if (last_descriptors ||
      (!ourselves && unauthenticated_of(peer) >= limits_.unauthenticated_per_peer)) {
    // libsoup reads the end of the connection and lets it go.
    g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    connection.shut = true;
  }
  connections_.emplace(socket, std::move(connection));
  if (!sweep_) sweep_ = g_timeout_add(kSweepMs, &ConnectionGate::on_sweep, this);
}

void ConnectionGate::authenticated(SoupServerMessage* msg) {
  const auto found = connections_.find(soup_server_message_get_socket(msg));
  if (found != connections_.end()) found->second.authenticated = true;
}

bool ConnectionGate::sweep() {
  const auto now = Clock::now();
  bool waiting = false;
  for (auto it = connections_.begin(); it != connections_.end();) {
    Connection& connection = it->second;
    if (g_socket_is_closed(connection.socket.get())) {
      it = connections_.erase(it);
      continue;
    }
    if (!connection.authenticated && !connection.shut) {
      if (now - connection.since >= limits_.idle) {
        // libsoup reads the end of the connection and closes it; until then
        // it still counts.
        g_socket_shutdown(connection.socket.get(), TRUE, TRUE, nullptr);
        connection.shut = true;
      } else {
        waiting = true;
      }
    }
    ++it;
  }
  return waiting;
}

}  // namespace corvastel::platform
