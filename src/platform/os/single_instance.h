#pragma once
// One running instance per user. The first launch listens on a Unix socket in
// the user's runtime folder; a later launch hands its arguments and working
// folder to it through that socket and ends. A lock file beside the socket
// makes "is anyone listening? then listen myself" one step, so two launches at
// the same moment never both listen; a socket nobody accepts on is what a
// crash left behind and is taken over.
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/os/launch.h"
#include "platform/os/unique_fd.h"

namespace corvastel::platform {

inline constexpr const char* kInstanceSocketName = "corvastel-instance.sock";
inline constexpr const char* kInstanceLockName = "corvastel-instance.lock";

struct InstanceClaim;

// The running instance's side: accepts later launches on the main context
// while it lives, and removes its socket when dropped.
class InstanceGuard {
 public:
  using Handler = std::function<void(Launch)>;
  // Made by claim_instance around the socket it listens on.
  InstanceGuard(std::string folder, UniqueFd listener, Handler handler);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  const std::string& socket_path() const { return socket_path_; }

 private:
  struct Peer;

  void accept_peers();
  void read_peer(int fd);
  void drop_peer(int fd);

  std::string socket_path_;
  std::string lock_path_;
  UniqueFd listener_;
  dev_t device_ = 0;  // the socket file we made, so we never remove another's
  ino_t inode_ = 0;
  unsigned listen_source_ = 0;
  Handler handler_;
  std::map<int, std::unique_ptr<Peer>> peers_;
};

struct InstanceClaim {
  enum class Outcome {
    primary,    // this process is the running instance; `guard` keeps it so
    secondary,  // another instance runs; `delivered` tells whether it took the launch
    failed,     // neither could be settled; `error` says why
  };
  Outcome outcome = Outcome::failed;
  std::unique_ptr<InstanceGuard> guard;
  bool delivered = false;
  std::string error;
};

// Makes this process the running instance of `folder`, or hands `launch` to
// the instance that runs there. `handler` gets every later launch that hands
// over, on the main context.
InstanceClaim claim_instance(const std::string& folder, const Launch& launch,
                             InstanceGuard::Handler handler);

}  // namespace corvastel::platform
