/*
 * Has a helper process decode one picture and takes its pixels back over a pipe.
 * draw_picture_apart checks the request, start_child spawns the helper, and read_answer collects
 * the output until the pipe ends; exit status and claimed dimensions must both hold before an
 * image is built. File size and deadline are enforced here, while the memory and processor limits
 * are passed as arguments for the child to set on itself. Once started, the child belongs to a
 * Child object, so each later return leaves it reaped.
 */
#include "platform/desktop/picture_apart.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/start_environment.h"
#include "platform/os/unique_fd.h"

namespace corvastel::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kHeaderBytes = 8;

// Kills and reaps the child once dropped, unless it has been reaped.
class Child {
 public:
  // When pidfd_open fails the descriptor is -1, and read_answer then watches the pipe alone.
  explicit Child(pid_t pid)
      : pid_(pid), pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
  // reap sets `pid_` to 0, so a reaped child's number, which the system may have given to another
  // process, is never signalled. Without the test, kill(0) would hit this process's own group.
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    reap();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int pidfd() const { return pidfd_.get(); }
  // The child's wait status, waiting for its end.
  int reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_;
  UniqueFd pidfd_;
};

// The helper beside the running executable, as the package installs it and
// the build leaves it; empty when the running executable cannot be named.
std::string helper_path() {
  std::error_code error;
  // The link names the running file itself, so /opt/app/bin/host gives /opt/app/bin as the
  // helper's directory, whatever the working directory is.
  const auto running = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (running.parent_path() / kPictureHelperName).string();
}

// Starts the child with its standard output on `out` and nothing else open.
std::optional<pid_t> start_child(const std::string& path, int size, const PictureLimits& limits,
                                 int out) {
  std::string exe = helper_path();
  if (exe.empty()) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return std::nullopt;
  }
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // posix_spawn takes arguments as mutable char pointers; these named strings own that memory
  // until the call is over.
  std::string picture = path;
  std::string pixels = std::to_string(size);
  std::string memory = std::to_string(limits.memory_bytes);
  std::string seconds = std::to_string(limits.processor_time.count());
  char* const argv[] = {exe.data(),    picture.data(), pixels.data(),
                        memory.data(), seconds.data(), nullptr};
  pid_t child = 0;
  // Blocked and ignored signals pass through exec, so both are reset; otherwise the signal for
  // spent processor time could be without effect in the child. The file actions run in the order
  // added: closing everything above standard error must come last, because `out` is still needed
  // for the dup2.
  const bool ready =
      ::posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
      ::posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
      ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
          0 &&
      ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
      ::posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO) == 0 &&
      ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
      ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
  EnvironmentBlock environment(environment_as_given());
  const bool started = ready && ::posix_spawn(&child, exe.c_str(), &actions, &attributes, argv,
                                              environment.get()) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (!started) return std::nullopt;
  return child;
}

// Reads the child's answer until it ends it, passes `most` bytes or the
// deadline passes; nothing in the last two cases.
std::optional<std::string> read_answer(int in, int pidfd, size_t most, Clock::time_point deadline) {
  std::string answer;
  char buffer[1 << 16];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The time left is cut to whole milliseconds, so 0.9 ms counts as 0 and ends the wait. A
    // negative value must not reach poll, which would take it as no time limit.
    if (left <= 0) return std::nullopt;
    pollfd watched[] = {{in, POLLIN, 0}, {pidfd, POLLIN, 0}};
    const int ready = ::poll(watched, pidfd >= 0 ? 2 : 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::nullopt;
    if (ready == 0) continue;  // the deadline is checked above
    // The pipe is looked at first, so output still in it is read even if the child has ended. An
    // ended child's descriptor stays readable and is dropped from the watch; otherwise poll would
    // return at once on every turn.
    if (watched[0].revents == 0) {
      // Ended without closing its output: only what is there counts.
      if (watched[1].revents != 0) pidfd = -1;
      continue;
    }
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::nullopt;
    // End of file comes only when every write end is closed, this process's own included.
    if (n == 0) return answer;
    answer.append(buffer, static_cast<size_t>(n));
    // Too long an answer is refused, not cut, and `answer` never grows past `most` by more than
    // one buffer.
    if (answer.size() > most) return std::nullopt;
  }
}

}  // namespace

std::optional<PremultipliedImage> draw_picture_apart(const std::string& path, int size,
                                                     const PictureLimits& limits) {
  if (size < 1 || size > kLargestPictureSize || path.empty() || !path.starts_with('/'))
    return std::nullopt;
  struct stat info {};
  // Only a regular file has a size that can be judged beforehand; one of exactly the limit still
  // passes.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uint64_t>(info.st_size) > limits.file_bytes)
    return std::nullopt;
  int ends[2];
  // Close-on-exec keeps other programs started meanwhile from inheriting the write end and holding
  // back the end of file.
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  UniqueFd in(ends[0]);
  UniqueFd out(ends[1]);
  const auto pid = start_child(path, size, limits, out.get());
  // Closed before reading: with this copy open, read_answer would see no end of file and run into
  // the deadline.
  out.reset();
  if (!pid) return std::nullopt;
  Child child(*pid);
  // For size 256 this is 8 + 256 * 256 * 4 = 262152 bytes.
  const size_t most = kHeaderBytes + static_cast<size_t>(size) * size * 4;
  const auto answer = read_answer(in.get(), child.pidfd(), most, Clock::now() + limits.deadline);
  if (!answer) return std::nullopt;  // the child is killed on the way out
  const int status = child.reap();
  // A complete-looking answer does not count alone: a child ended by a signal, as when its
  // processor time runs out, or one with a nonzero exit code gives no image.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer->size() < kHeaderBytes)
    return std::nullopt;
  uint32_t width = 0;
  uint32_t height = 0;
  std::memcpy(&width, answer->data(), 4);
  std::memcpy(&height, answer->data() + 4, 4);
  // The sides are bounded before they are multiplied, and the length must match exactly: 256 x 128
  // needs 8 + 131072 = 131080 bytes, neither more nor less.
  if (width < 1 || height < 1 || width > static_cast<uint32_t>(size) ||
      height > static_cast<uint32_t>(size) ||
      answer->size() != kHeaderBytes + static_cast<size_t>(width) * height * 4)
    return std::nullopt;
  PremultipliedImage image{static_cast<int>(width), static_cast<int>(height), {}};
  image.bgra.assign(answer->begin() + kHeaderBytes, answer->end());
  return image;
}

}  // namespace corvastel::platform
