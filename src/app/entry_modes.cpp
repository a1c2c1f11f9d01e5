#include "app/entry_modes.h"

#include <algorithm>

namespace corvastel::app {

namespace {

constexpr std::uint64_t kLargestProcessId = 4294967295u;

ModeChoice end_at_once() { return {Mode::end_at_once, 0}; }

// The process id in the element right after `option_index`, if any.
std::optional<std::uint32_t> id_after(std::span<const std::string_view> arguments,
                                      std::size_t option_index) {
  const std::size_t next = option_index + 1;
  if (next >= arguments.size()) return std::nullopt;
  return parse_process_id(arguments[next]);
}

}  // namespace

std::optional<std::uint32_t> parse_process_id(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked at every digit, so the sum never grows past what fits.
    if (value > kLargestProcessId) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

ModeChoice choose_mode(std::span<const std::string_view> arguments) {
  // Index of the first element equal to `option`. Only the first occurrence
  // counts, even when it has no usable id and a later one would.
  const auto first = [&](std::string_view option) -> std::optional<std::size_t> {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end()) return std::nullopt;
    return static_cast<std::size_t>(found - arguments.begin());
  };

  // Restoring wins wherever it stands: it is always safe and never waits.
  if (first(kRestoreIconsOption)) return {Mode::restore_icons, 0};

  if (const auto launch = first(kWatchdogLaunchOption)) {
    const auto id = id_after(arguments, *launch);
    return id ? ModeChoice{Mode::watchdog_launch, *id} : end_at_once();
  }

  // Without a usable id there is nothing to watch, and the icons are left
  // alone: restoring here could show them while the application still runs.
  if (const auto watch = first(kWatchdogOption)) {
    const auto id = id_after(arguments, *watch);
    return id ? ModeChoice{Mode::watchdog, *id} : end_at_once();
  }

  return {Mode::normal_run, 0};
}

}  // namespace corvastel::app
