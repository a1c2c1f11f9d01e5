#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/os/os_error.h"

namespace corvastel::platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Another launch holds the lock only while it connects or starts listening.
constexpr milliseconds kLockWait = seconds(10);
// At exit the socket is left in place rather than the exit held up.
constexpr milliseconds kReleaseLockWait = seconds(1);
// A hand-over that takes longer than this is given up by both sides.
constexpr int kExchangeSeconds = 5;
// Later launches being read at once; more are turned away.
constexpr size_t kMaxPeers = 16;
constexpr int kBacklog = 16;
constexpr char kAcknowledgement = 'k';

std::optional<sockaddr_un> address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The lock beside the socket, held until the answer is dropped; nothing when
// it cannot be had within `wait`.
UniqueFd take_lock(const std::string& path, milliseconds wait, std::string* error) {
  UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) {
    *error = "cannot open " + path + ": " + os_error_text(errno);
    return {};
  }
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      *error = "cannot lock " + path + ": " + os_error_text(errno);
      return {};
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      *error = "another launch keeps " + path + " locked";
      return {};
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
}

// The other end runs as the same user as this process.
bool peer_is_same_user(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::geteuid();
}

void bound_exchange_time(int fd) {
  const timeval bound{kExchangeSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
}

// Sends the launch, then waits for the running instance to say it has it.
bool hand_over(int fd, const Launch& launch) {
  const std::string message = encode_launch(launch);
  if (message.size() > kMaxLaunchMessage) return false;  // it would be refused whole
  size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  char answer = 0;
  ssize_t n = 0;
  do {
    n = ::recv(fd, &answer, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n == 1 && answer == kAcknowledgement;
}

InstanceClaim failure(std::string error) {
  InstanceClaim claim;
  claim.outcome = InstanceClaim::Outcome::failed;
  claim.error = std::move(error);
  return claim;
}

}  // namespace

struct InstanceGuard::Peer {
  InstanceGuard* guard = nullptr;
  UniqueFd fd;
  std::string message;
  unsigned read_source = 0;
  unsigned timeout_source = 0;
};

InstanceClaim claim_instance(const std::string& folder, const Launch& launch,
                             InstanceGuard::Handler handler) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    return failure("cannot make the runtime folder " + folder + ": " + os_error_text(errno));
  const std::string socket_path = folder + "/" + kInstanceSocketName;
  const auto address = address_of(socket_path);
  if (!address) return failure("the path " + socket_path + " is too long for a socket");

  std::string error;
  UniqueFd lock;
  // A launch that the running instance dropped unread came while that
  // instance was ending: it gave up its socket only after everything was
  // written, so this launch looks once more and, finding nobody, starts the
  // program itself instead of ending without a trace. A launch is handed over
  // at most once, so an instance that is slow to read gets it only once.
  for (bool handed_once = false;; handed_once = true) {
    lock = take_lock(folder + "/" + kInstanceLockName, kLockWait, &error);
    if (!lock) return failure(error);

    UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!client) return failure("cannot make a socket: " + os_error_text(errno));
    bound_exchange_time(client.get());
    int connected = 0;
    do {
      connected =
          ::connect(client.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (connected != 0 && errno == EINTR);
    const int connect_error = connected == 0 ? 0 : errno;

    if (connected == 0 || connect_error == EAGAIN) {
      // Someone listens (EAGAIN: its queue stayed full for the whole bound).
      lock.reset();
      if (connected == 0 && !peer_is_same_user(client.get()))
        return failure(socket_path + " is held by another user");
      InstanceClaim claim;
      claim.outcome = InstanceClaim::Outcome::secondary;
      claim.delivered = connected == 0 && !handed_once && hand_over(client.get(), launch);
      if (claim.delivered || connected != 0 || handed_once) return claim;
      continue;
    }
    if (connect_error != ECONNREFUSED && connect_error != ENOENT)
      return failure("cannot reach " + socket_path + ": " + os_error_text(connect_error));
    break;
  }

  // Nobody accepts there: a crash left the socket behind, or there is none.
  if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT)
    return failure("cannot take over " + socket_path + ": " + os_error_text(errno));
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener) return failure("cannot make a socket: " + os_error_text(errno));
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
    return failure("cannot listen on " + socket_path + ": " + os_error_text(errno));
  ::chmod(socket_path.c_str(), 0600);
  if (::listen(listener.get(), kBacklog) != 0) {
    const int listen_error = errno;
    ::unlink(socket_path.c_str());
    return failure("cannot listen on " + socket_path + ": " + os_error_text(listen_error));
  }
  InstanceClaim claim;
  claim.outcome = InstanceClaim::Outcome::primary;
  claim.guard = std::make_unique<InstanceGuard>(folder, std::move(listener), std::move(handler));
  return claim;  // the lock goes once the socket listens
}

InstanceGuard::InstanceGuard(std::string folder, UniqueFd listener, Handler handler)
    : socket_path_(folder + "/" + kInstanceSocketName),
      lock_path_(folder + "/" + kInstanceLockName),
      listener_(std::move(listener)),
      handler_(std::move(handler)) {
  struct stat made {};
  if (::lstat(socket_path_.c_str(), &made) == 0) {
    device_ = made.st_dev;
    inode_ = made.st_ino;
  }
  listen_source_ = g_unix_fd_add(
      listener_.get(), G_IO_IN,
      [](int, GIOCondition, gpointer self) -> gboolean {
        static_cast<InstanceGuard*>(self)->accept_peers();
        return G_SOURCE_CONTINUE;
      },
      this);
}

InstanceGuard::~InstanceGuard() {
  while (!peers_.empty()) drop_peer(peers_.begin()->first);
  if (listen_source_) g_source_remove(listen_source_);
  // The socket goes while it still listens, so no launch can take it over
  // in between; and only if it is still ours.
  std::string ignored;
  const UniqueFd lock = take_lock(lock_path_, kReleaseLockWait, &ignored);
  struct stat now {};
  if (lock && ::lstat(socket_path_.c_str(), &now) == 0 && now.st_dev == device_ &&
      now.st_ino == inode_) {
    ::unlink(socket_path_.c_str());
  }
  listener_.reset();
}

void InstanceGuard::accept_peers() {
  for (;;) {
    UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // nothing more waiting
    }
    if (!peer_is_same_user(fd.get()) || peers_.size() >= kMaxPeers) continue;  // closed here
    auto peer = std::make_unique<Peer>();
    peer->guard = this;
    peer->fd = std::move(fd);
    const int key = peer->fd.get();
    peer->read_source = g_unix_fd_add(
        key, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](int, GIOCondition, gpointer data) -> gboolean {
          auto* peer = static_cast<Peer*>(data);
          peer->guard->read_peer(peer->fd.get());
          return G_SOURCE_CONTINUE;
        },
        peer.get());
    // A launch that does not finish its message in time is dropped.
    peer->timeout_source = g_timeout_add_seconds(
        kExchangeSeconds,
        [](gpointer data) -> gboolean {
          auto* peer = static_cast<Peer*>(data);
          peer->timeout_source = 0;  // this source ends as it returns
          peer->guard->drop_peer(peer->fd.get());
          return G_SOURCE_REMOVE;
        },
        peer.get());
    peers_.emplace(key, std::move(peer));
  }
}

void InstanceGuard::read_peer(int fd) {
  Peer& peer = *peers_.at(fd);
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      peer.message.append(buffer, static_cast<size_t>(n));
      if (peer.message.size() > kMaxLaunchMessage) return drop_peer(fd);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
    if (n < 0) return drop_peer(fd);
    break;  // the launch has said everything
  }
  std::optional<Launch> launch = decode_launch(peer.message);
  if (launch) ::send(fd, &kAcknowledgement, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  drop_peer(fd);
  if (!launch || !handler_) return;
  // What the running instance does with a later launch cannot fail that
  // launch; nothing may leave the main loop's callback.
  try {
    handler_(std::move(*launch));
  } catch (...) {
  }
}

void InstanceGuard::drop_peer(int fd) {
  const auto found = peers_.find(fd);
  if (found == peers_.end()) return;
  Peer& peer = *found->second;
  if (peer.read_source) g_source_remove(peer.read_source);
  if (peer.timeout_source) g_source_remove(peer.timeout_source);
  peers_.erase(found);
}

}  // namespace corvastel::platform
