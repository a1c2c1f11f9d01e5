#include "app/watchdog.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "platform/os/start_environment.h"
#include "platform/os/unique_fd.h"

namespace corvastel::app {

namespace {

// Longer link targets than this are not paths we could start anyway.
constexpr std::size_t kLongestExecutablePath = 1 << 16;

std::optional<std::string> own_executable_path() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    // The target may have been cut short: try again with more room.
    if (path.size() >= kLongestExecutablePath) return std::nullopt;
    path.resize(path.size() * 2);
  }
}

std::string decimal(std::uint32_t value) {
  char digits[std::numeric_limits<std::uint32_t>::digits10 + 1];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return std::string(digits, end);
}

// The spawn attributes and file actions of one attempt, released on every
// path. A failed set-up step leaves `ready` false and the attempt is skipped.
class SpawnSetup {
 public:
  explicit SpawnSetup(bool new_session) {
    if (::posix_spawnattr_init(&attributes_) != 0) return;
    attributes_ready_ = true;
    if (::posix_spawn_file_actions_init(&actions_) != 0) return;
    actions_ready_ = true;

    // The child starts clean: nothing blocked, every signal at its default,
    // whatever thread of the caller starts it and whatever it ignores.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (new_session) flags |= POSIX_SPAWN_SETSID;
    ready_ = ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
             ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
             ::posix_spawnattr_setflags(&attributes_, flags) == 0 &&
             // Only the standard handles go to the child. An inherited
             // listening or instance socket would outlive the application
             // in the watchdog and make a new instance talk to nobody.
             ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0;
  }
  ~SpawnSetup() {
    if (actions_ready_) ::posix_spawn_file_actions_destroy(&actions_);
    if (attributes_ready_) ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool ready() const { return ready_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_{};
  posix_spawn_file_actions_t actions_{};
  bool attributes_ready_ = false;
  bool actions_ready_ = false;
  bool ready_ = false;
};

std::optional<int> try_spawn(const std::string& path, char* const argv[], bool new_session) {
  const SpawnSetup setup(new_session);
  if (!setup.ready()) return std::nullopt;
  pid_t child = 0;
  platform::EnvironmentBlock environment(platform::environment_as_given());
  if (::posix_spawn(&child, path.c_str(), setup.actions(), setup.attributes(), argv,
                    environment.get()) != 0)
    return std::nullopt;
  return child;
}

}  // namespace

std::optional<int> spawn_watchdog(std::string_view option, std::uint32_t process_id) {
  auto path = own_executable_path();
  if (!path) return std::nullopt;
  std::string option_text(option);
  std::string id_text = decimal(process_id);
  char* const argv[] = {path->data(), option_text.data(), id_text.data(), nullptr};

  if (auto child = try_spawn(*path, argv, /*new_session=*/true)) return child;
  // Failures after this one are silent: the caller goes on either way.
  return try_spawn(*path, argv, /*new_session=*/false);
}

void wait_for_process_end(std::uint32_t process_id) {
  // Ids beyond the kernel's range name no process; 0 is refused by the call.
  if (process_id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return;
  const platform::UniqueFd process(
      static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(process_id), 0u)));
  if (!process) return;

  // The descriptor becomes readable when the process has ended. A watchdog
  // has no deadline: it lives exactly as long as the process it watches.
  pollfd ended{process.get(), POLLIN, 0};
  while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace corvastel::app
