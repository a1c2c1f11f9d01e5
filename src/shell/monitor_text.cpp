/*
 * Writes a list of monitors as compact text in two forms, one that follows the list's order and
 * one that does not. Both put the scale through two_decimals, so scales that differ only beyond
 * two decimals read the same.
 */
#include "shell/monitor_text.h"

#include <algorithm>
#include <charconv>

namespace corvastel::shell {

std::string two_decimals(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // A value too long for the buffer, such as 1e100, ends up here.
  if (result.ec != std::errc()) return "0.00";
  return std::string(buffer, result.ptr);
}

namespace {

std::string join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

std::string monitor_signature_of(const std::vector<platform::MonitorInfo>& monitors) {
  std::vector<std::string> parts;
  for (const auto& m : monitors) {
    const auto& a = m.work_area;
    parts.push_back(std::to_string(a.x) + "," + std::to_string(a.y) + "," +
                    std::to_string(a.width) + "," + std::to_string(a.height) + "," +
                    two_decimals(m.scale_factor));
  }
  return join(parts, ";");
}

std::string arrangement_key(const std::vector<platform::MonitorInfo>& monitors) {
  std::vector<std::string> parts;
  for (const auto& m : monitors) {
    const auto& r = m.rect;
    parts.push_back(std::to_string(r.width) + "x" + std::to_string(r.height) + "@" +
                    std::to_string(r.x) + "," + std::to_string(r.y) + "*" +
                    two_decimals(m.scale_factor));
  }
  // Sorted as text, so "1280x..." comes before "800x..."; the order need only be the same each
  // time. A single 1920 by 1080 monitor at the origin with scale 1 gives "1920x1080@0,0*1.00".
  std::sort(parts.begin(), parts.end());
  return join(parts, "|");
}

}  // namespace corvastel::shell
