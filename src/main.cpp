// The executable's entry: chooses a mode from the command line before
// anything of the application exists. The three short modes end with code 0
// and write nothing; the normal run never comes back here.
#include <string_view>
#include <vector>

#include "app/entry_modes.h"
#include "app/run.h"
#include "app/watchdog.h"
#include "platform/os/free_heap.h"
#include "platform/os/process_restart.h"
#include "platform/os/quit_signal.h"
#include "platform/runtime/start_environment_settings.h"
#include "shell/desktop_icons.h"

namespace {

// Runs before the libraries' own start-up code, which may already start
// threads (the engine's allocator does): a quit signal that comes from then
// on waits, held back, for main to catch it, instead of ending the process
// by its default action with no exit path.
void hold_quit_signals_from_the_start(int, char**, char**) {
  corvastel::platform::hold_quit_signals_back();
}
[[gnu::used, gnu::section(".preinit_array")]] void (*const hold_quit_signals_early)(
    int, char**, char**) = hold_quit_signals_from_the_start;

corvastel::app::ModeChoice mode_from_command_line(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv, argv + argc);
  return corvastel::app::choose_mode(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  using corvastel::app::Mode;
  const corvastel::app::ModeChoice choice = mode_from_command_line(argc, argv);
  // The short modes end by a quit signal's default action, as before.
  if (choice.mode != Mode::normal_run) corvastel::platform::let_quit_signals_through();
  switch (choice.mode) {
    case Mode::restore_icons:
      corvastel::shell::show_desktop_listview();
      return 0;
    case Mode::watchdog_launch:
      // The launcher ends at once: the watchdog it starts is nobody's to wait for.
      corvastel::app::spawn_watchdog(corvastel::app::kWatchdogOption, choice.process_id);
      return 0;
    case Mode::watchdog:
      corvastel::app::wait_for_process_end(choice.process_id);
      corvastel::shell::show_desktop_listview();
      return 0;
    case Mode::end_at_once:
      return 0;
    case Mode::normal_run:
      break;
  }
  // Before any other thread starts: the allocator is set up for a host that
  // runs all day, a quit signal is kept for the exit path from now on, and
  // the environment gets, for good, what the libraries and the page
  // processes are to find in it.
  corvastel::platform::keep_heap_lean();
  corvastel::platform::catch_quit_signals();
  corvastel::platform::set_start_environment();
  // A restart starts the same command line again.
  corvastel::app::run(corvastel::platform::current_launch_command(argc, argv));
}
