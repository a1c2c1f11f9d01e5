#pragma once
// The command-line modes of the executable, chosen before anything of the
// application exists. Pure functions: no process state is read or changed.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvastel::app {

// Options are whole arguments, compared exactly and case-sensitively.
inline constexpr std::string_view kRestoreIconsOption = "--restore-icons";
inline constexpr std::string_view kWatchdogLaunchOption = "--corvastel-watchdog-launch";
inline constexpr std::string_view kWatchdogOption = "--corvastel-watchdog";
// Set for a restarted run: the process id whose watchdog already waits.
inline constexpr const char* kWatchedProcessVariable = "CORVASTEL_WATCHED_PROCESS";

enum class Mode {
  normal_run,       // assemble and run the application
  restore_icons,    // show the desktop icons again and end
  watchdog_launch,  // start a watchdog for `process_id` and end
  watchdog,         // wait until `process_id` has ended, show the icons, end
  end_at_once,      // a watchdog option without a usable id: do nothing and end
};

struct ModeChoice {
  Mode mode = Mode::normal_run;
  std::uint32_t process_id = 0;  // for the two watchdog modes only

  bool operator==(const ModeChoice&) const = default;
};

// Unsigned 32-bit decimal: an optional single "+", then one or more ASCII
// digits and nothing else. Larger values are rejected, never wrapped.
std::optional<std::uint32_t> parse_process_id(std::string_view text);

// `arguments` is the whole command line, the program name (element 0)
// included: it is scanned like every other element. Arguments that are not
// valid text simply equal no option.
ModeChoice choose_mode(std::span<const std::string_view> arguments);

}  // namespace corvastel::app
