/*
 * Answers a desk page's questions about its monitor, the system state and the pointer. For the
 * monitor, the window's label yields the index, the window yields its current monitor, and
 * describe_desk combines these with the primary monitor and the full list into one record.
 */
#include "shell/desk_info.h"

#include <charconv>

#include "platform/runtime/app.h"
#include "platform/x11/x11_desktop.h"
#include "shell/monitor_text.h"
#include "shell/shell_commands.h"
#include "shell/system_state.h"

namespace corvastel::shell {

std::optional<uint64_t> desk_label_index(std::string_view label) {
  constexpr std::string_view prefix = "desk-";
  // A bare "desk-" passes is_desk_label but has no index here.
  if (!label.starts_with(prefix) || label.size() == prefix.size()) return std::nullopt;
  const std::string_view digits = label.substr(prefix.size());
  // from_chars would take a sign for a signed type only; check digits first.
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for 64 bits sets ec and gives nothing; leading zeros are accepted, so
  // "desk-007" gives 7.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

platform::OrderedJson describe_desk(
    uint64_t index, const platform::MonitorInfo& current,
    const std::optional<platform::MonitorInfo>& primary,
    const std::optional<std::vector<platform::MonitorInfo>>& monitors) {
  // Monitors are matched by their top-left corner alone, so mirrored monitors sharing an origin
  // all count as primary.
  const bool is_primary =
      primary ? current.rect.x == primary->rect.x && current.rect.y == primary->rect.y : index == 0;
  platform::OrderedJson out = platform::OrderedJson::object();
  out["index"] = index;
  out["name"] = current.name.value_or("");
  out["scale"] = current.scale_factor;
  // The size is that of the work area, passed on without dividing by the scale.
  out["width"] = current.work_area.width;
  out["height"] = current.work_area.height;
  out["primary"] = is_primary;
  out["count"] = monitors ? static_cast<uint64_t>(monitors->size()) : uint64_t{1};
  out["setup"] = monitors ? arrangement_key(*monitors) : std::string();
  return out;
}

platform::CommandResult desk_info(platform::App&, platform::Window& window) {
  const auto index = desk_label_index(window.label());
  // A window without a desk index, or without a current monitor below, gets an empty JSON value
  // rather than an error.
  if (!index) return platform::OrderedJson();
  const auto current = window.current_monitor();
  if (!current) return platform::OrderedJson();
  auto monitors = platform::available_monitors();
  std::optional<std::vector<platform::MonitorInfo>> listed;
  // An empty list is a display that cannot be listed.
  if (!monitors.empty()) listed = std::move(monitors);
  return describe_desk(*index, *current, platform::primary_monitor(), listed);
}

platform::CommandResult get_system(platform::App&) { return to_json(system_state()); }

platform::CommandResult cursor_over_foreign(platform::App&) {
  return platform::OrderedJson(platform::pointer_over_foreign_window());
}

}  // namespace corvastel::shell
