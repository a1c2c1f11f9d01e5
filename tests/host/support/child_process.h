#pragma once
// Real child processes for tests: start one with its output captured, wait
// for its end within a bound (only so that a broken test cannot hang), and
// look processes up in /proc.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/unique_fd.h"

extern char** environ;

namespace corvastel_test {

using corvastel::platform::UniqueFd;

inline UniqueFd open_pidfd(pid_t pid) {
  return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u)));
}

// Appends what can be read from `fd` now: up to its end, or until a
// non-blocking descriptor has nothing more. Answers false on a read error.
inline bool read_into(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
  }
}

// Everything that can be read from `fd` now, without waiting for more.
inline std::string drain(const UniqueFd& fd) {
  std::string text;
  if (fd) read_into(fd.get(), text);
  return text;
}

// "exit N" or "signal N", for readable expectations.
inline std::string describe_wait_status(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// A process that this test process will reap: started by it, or adopted
// after it was handed over as an orphan (see SubreaperScope). If the test
// leaves it running, it is killed and reaped when dropped.
class ChildProcess {
 public:
  // `argv[0]` is looked up in PATH when it has no slash. Standard input is
  // /dev/null; standard output and error go to pipes read by take_*().
  static std::optional<ChildProcess> start(const std::vector<std::string>& argv) {
    int out_ends[2];
    int err_ends[2];
    if (::pipe2(out_ends, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd out_read(out_ends[0]), out_write(out_ends[1]);
    if (::pipe2(err_ends, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd err_read(err_ends[0]), err_write(err_ends[1]);
    ::fcntl(out_read.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(err_read.get(), F_SETFL, O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);

    std::vector<std::string> owned = argv;
    std::vector<char*> pointers;
    for (auto& argument : owned) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    pid_t pid = 0;
    const int failed =
        ::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return std::nullopt;

    ChildProcess child(pid, open_pidfd(pid));
    child.output_ = std::move(out_read);
    child.errors_ = std::move(err_read);
    return child;
  }

  // Takes over a process that is already a child of this one.
  static std::optional<ChildProcess> adopt(pid_t pid) {
    UniqueFd pidfd = open_pidfd(pid);
    if (!pidfd) return std::nullopt;
    return ChildProcess(pid, std::move(pidfd));
  }

  ChildProcess(ChildProcess&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)),
        pidfd_(std::move(other.pidfd_)),
        output_(std::move(other.output_)),
        errors_(std::move(other.errors_)) {}
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  ~ChildProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  pid_t pid() const { return pid_; }

  // The wait status once the process has ended and is reaped; nothing when
  // it is still running after `bound`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds bound) {
    if (pid_ <= 0) return std::nullopt;
    pollfd ended{pidfd_.get(), POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&ended, 1, static_cast<int>(bound.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return std::nullopt;
    int status = 0;
    pid_t reaped = 0;
    do {
      reaped = ::waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != pid_) return std::nullopt;
    pid_ = -1;
    return status;
  }

  void kill() const {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }

  std::string take_output() { return drain(output_); }
  std::string take_errors() { return drain(errors_); }

 private:
  ChildProcess(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}

  pid_t pid_ = -1;
  UniqueFd pidfd_;
  UniqueFd output_;
  UniqueFd errors_;
};

// While it lives, orphans of this process's descendants become children of
// this process instead of going to init, so a test can find and reap what a
// child left running. The previous setting comes back afterwards.
class SubreaperScope {
 public:
  SubreaperScope() {
    ::prctl(PR_GET_CHILD_SUBREAPER, &previous_);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  ~SubreaperScope() { ::prctl(PR_SET_CHILD_SUBREAPER, previous_); }
  SubreaperScope(const SubreaperScope&) = delete;
  SubreaperScope& operator=(const SubreaperScope&) = delete;

 private:
  int previous_ = 0;
};

inline std::optional<pid_t> parse_pid(std::string_view text) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (error != std::errc{} || end != text.data() + text.size() || pid <= 0) return std::nullopt;
  return pid;
}

inline std::vector<pid_t> all_process_ids() {
  std::vector<pid_t> pids;
  const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
  if (!proc) return pids;
  while (const dirent* entry = ::readdir(proc.get())) {
    if (const auto pid = parse_pid(entry->d_name)) pids.push_back(*pid);
  }
  return pids;
}

// The whole content of a file; "" when it cannot be opened or read. A /proc
// entry can vanish between the directory scan, the open and the read (its
// process ended): that reads as no process, never as an error.
inline std::string read_file(const std::string& path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string text;
  if (!file || !read_into(file.get(), text)) return "";
  return text;
}

// The argument list of a live process; empty for an ended (zombie) one.
inline std::vector<std::string> arguments_of(pid_t pid) {
  std::vector<std::string> arguments;
  const std::string raw = read_file("/proc/" + std::to_string(pid) + "/cmdline");
  std::size_t start = 0;
  while (start < raw.size()) {
    const std::size_t end = raw.find('\0', start);
    const std::size_t stop = end == std::string::npos ? raw.size() : end;
    arguments.push_back(raw.substr(start, stop - start));
    start = stop + 1;
  }
  return arguments;
}

// Live processes whose arguments after the program name are exactly `tail`.
inline std::vector<pid_t> processes_with_arguments(const std::vector<std::string>& tail) {
  std::vector<pid_t> found;
  for (const pid_t pid : all_process_ids()) {
    const auto arguments = arguments_of(pid);
    if (arguments.size() == tail.size() + 1 &&
        std::equal(tail.begin(), tail.end(), arguments.begin() + 1)) {
      found.push_back(pid);
    }
  }
  return found;
}

// Processes, ended but unreaped ones included, whose parent is `parent`.
inline std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> children;
  for (const pid_t pid : all_process_ids()) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ppid ...": the name may hold anything, even ") ".
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream rest(stat.substr(name_end + 1));
    std::string state;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(pid);
  }
  return children;
}

// True when `holder` has a pidfd open on `target` (the kernel shows the
// watched pid in the descriptor's fdinfo).
inline bool holds_pidfd_for(pid_t holder, pid_t target) {
  const std::string folder = "/proc/" + std::to_string(holder) + "/fdinfo";
  const std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir(folder.c_str()), ::closedir);
  if (!fds) return false;
  const std::string wanted = "\nPid:\t" + std::to_string(target) + "\n";
  while (const dirent* entry = ::readdir(fds.get())) {
    if (entry->d_name[0] == '.') continue;
    if (read_file(folder + "/" + entry->d_name).find(wanted) != std::string::npos) return true;
  }
  return false;
}

// The descriptor numbers that `pid` has open, each with what it refers to.
inline std::vector<std::pair<int, std::string>> descriptors_of(pid_t pid) {
  std::vector<std::pair<int, std::string>> found;
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  const std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir(folder.c_str()), ::closedir);
  if (!fds) return found;
  while (const dirent* entry = ::readdir(fds.get())) {
    if (entry->d_name[0] == '.') continue;
    char target[256] = {};
    const std::string link = folder + "/" + entry->d_name;
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    found.emplace_back(std::atoi(entry->d_name), length > 0 ? std::string(target) : "");
  }
  return found;
}

// One "Name:\tvalue" line of /proc/<pid>/status, or "" when absent.
inline std::string status_field(pid_t pid, std::string_view name) {
  std::istringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
  const std::string prefix = std::string(name) + ":\t";
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  return "";
}

// Checks `condition` until it holds or `bound` has passed; answers the last
// result. For waiting on another process's progress, not for timing it.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds bound) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace corvastel_test
