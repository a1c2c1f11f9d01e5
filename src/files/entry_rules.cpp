/*
 * Turns a directory entry's raw name and time into what a listing shows. The rules look at the
 * bytes as the file system gives them, and text is made displayable only after the cut, so stray
 * bytes cannot shift a position. The functions keep no state and can be called in any order.
 */
#include "files/entry_rules.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/os/os_name.h"
#include "platform/os/unicode_case.h"

namespace corvastel::files {
namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// Position of the dot that starts the extension, or npos.
size_t extension_dot(std::string_view name) {
  // "a.tar.gz" gives 5, the last dot; ".profile" gives npos, so a leading dot never leaves an
  // empty label. A name without a dot passes npos through.
  const size_t dot = name.rfind('.');
  return dot == 0 ? std::string_view::npos : dot;
}

}  // namespace

bool skipped_entry_name(std::string_view name) {
  if (platform::is_valid_utf8(name) && ascii_equal_ignoring_case(name, "desktop.ini")) return true;
  // Backup files ("notes~") are hidden here as file managers hide them.
  return name.starts_with("~$") || name.starts_with(".") || name.ends_with('~');
}

std::string entry_extension(std::string_view name) {
  const size_t dot = extension_dot(name);
  if (dot == std::string_view::npos) return "";
  return platform::unicode_lower(platform::display_text(name.substr(dot + 1)));
}

std::string file_label(std::string_view name, bool extensions_hidden) {
  // A file named just ".lnk" keeps its name, as cutting it would leave nothing.
  if (name.size() > 4) {
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), ascii_lower);
    for (std::string_view shortcut : std::array<std::string_view, 3>{".lnk", ".url", ".pif"})
      if (tail == shortcut) return platform::display_text(name.substr(0, name.size() - 4));
  }
  // Reached only when no shortcut ending was cut, so "a.txt.lnk" becomes "a.txt" and loses no
  // second ending.
  if (extensions_hidden) {
    const size_t dot = extension_dot(name);
    if (dot != std::string_view::npos) return platform::display_text(name.substr(0, dot));
  }
  return platform::display_text(name);
}

int64_t unix_millis(int64_t seconds, int64_t nanoseconds) {
  if (seconds < 0 || (seconds == 0 && nanoseconds <= 0)) return 0;
  constexpr int64_t latest = std::numeric_limits<int64_t>::max();
  const int64_t millis = nanoseconds / 1'000'000;
  // A file system may keep a time too late to count in milliseconds.
  if (seconds > (latest - millis) / 1000) return latest;
  return seconds * 1000 + millis;
}

}  // namespace corvastel::files
