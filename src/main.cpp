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

corvastel::app::ModeChoice mode_from_command_line(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv, argv + argc);
  return corvastel::app::choose_mode(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  using corvastel::app::Mode;
  const corvastel::app::ModeChoice choice = mode_from_command_line(argc, argv);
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
