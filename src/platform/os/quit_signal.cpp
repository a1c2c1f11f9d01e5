#include "platform/os/quit_signal.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace corvastel::platform {
namespace {

// The pipe's writing end, for the signal handler: a handler can reach
// nothing but what is global, and may only write to a file.
std::atomic<int> quit_pipe{-1};

void on_signal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quit_pipe.load(), &byte, 1);
  errno = saved;
}

}  // namespace

void watch_quit_signal(std::function<void()> on_quit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  quit_pipe.store(ends[1]);
  using Handler = std::function<void()>;
  auto handler = std::make_unique<Handler>(std::move(on_quit));
  // The source owns the handler; it lives as long as the process.
  g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, ends[0], G_IO_IN,
      [](int fd, GIOCondition, gpointer data) -> gboolean {
        char drained[64];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        (*static_cast<Handler*>(data))();
        return G_SOURCE_CONTINUE;
      },
      handler.release(),
      [](gpointer data) { std::unique_ptr<Handler>(static_cast<Handler*>(data)); });
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGQUIT, &action, nullptr);
}

}  // namespace corvastel::platform
