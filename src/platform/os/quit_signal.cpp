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

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The pipe's ends: the writing end for the signal handler, which can reach
// nothing but what is global and may only write to a file; the reading end
// for the main loop's watch.
std::atomic<int> quit_pipe_out{-1};
std::atomic<int> quit_pipe_in{-1};

void on_signal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quit_pipe_out.load(), &byte, 1);
  errno = saved;
}

sigset_t quit_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kQuitSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void hold_quit_signals_back() {
  const sigset_t set = quit_signal_set();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void let_quit_signals_through() {
  const sigset_t set = quit_signal_set();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void catch_quit_signals() {
  if (quit_pipe_in.load() >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return let_quit_signals_through();
  quit_pipe_out.store(ends[1]);
  quit_pipe_in.store(ends[0]);
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kQuitSignals) ::sigaction(signal_number, &action, nullptr);
  let_quit_signals_through();
}

void watch_quit_signals(std::function<void()> on_quit) {
  catch_quit_signals();
  const int in = quit_pipe_in.load();
  if (in < 0) return;
  using Handler = std::function<void()>;
  auto handler = std::make_unique<Handler>(std::move(on_quit));
  // The source owns the handler; it lives as long as the process.
  g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, in, G_IO_IN,
      [](int fd, GIOCondition, gpointer data) -> gboolean {
        char drained[64];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        (*static_cast<Handler*>(data))();
        return G_SOURCE_CONTINUE;
      },
      handler.release(),
      [](gpointer data) { std::unique_ptr<Handler>(static_cast<Handler*>(data)); });
}

}  // namespace corvastel::platform
