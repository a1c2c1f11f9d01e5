/*
 * Changes the name a desktop entry shows by editing its text, leaving unrelated lines as they
 * were. set_launcher_name checks the name, resolves links, reads the file and passes its contents
 * to with_launcher_name, which splits them into lines, picks the keys to set for the user's
 * languages, rewrites or adds those lines and joins everything again. The result is parsed once
 * more, and the file is replaced only when it yields the wanted name.
 */
#include "files/launcher_name.h"

#include <fcntl.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <set>

#include "files/item_name.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/replace_contents.h"
#include "files/small_file.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/os/os_name.h"

namespace corvastel::files {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";
constexpr std::string_view kNameKey = "Name";

std::string_view trim_blanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// One line of the file without its "\n", and the "\r" that may end it.
struct Line {
  std::string text;
  bool carriage_return = false;
};

std::vector<Line> split_lines(std::string_view contents) {
  std::vector<Line> lines;
  size_t at = 0;
  // Text ending in "\n" gives a last, empty line: "a\nb\n" becomes "a", "b" and "". join_lines
  // relies on this to give back the same bytes, with or without a final newline.
  while (true) {
    const size_t end = contents.find('\n', at);
    std::string_view text = contents.substr(at, end == std::string_view::npos ? end : end - at);
    Line line;
    line.carriage_return = text.ends_with('\r');
    if (line.carriage_return) text.remove_suffix(1);
    line.text = std::string(text);
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

std::string join_lines(const std::vector<Line>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i].text;
    if (lines[i].carriage_return) out += '\r';
  }
  return out;
}

// The group a header line opens, or nothing for any other line.
std::optional<std::string_view> group_of(std::string_view line) {
  line = trim_blanks(line);
  // One character cannot be both brackets, so a line that passes has at least two and the
  // subtraction below cannot wrap.
  if (!line.starts_with('[') || !line.ends_with(']')) return std::nullopt;
  return line.substr(1, line.size() - 2);
}

// The key a "key=value" line sets ("" for comments, blank and other lines).
std::string_view key_of(std::string_view line) {
  const std::string_view trimmed = trim_blanks(line);
  if (trimmed.empty() || trimmed.starts_with('#')) return {};
  const size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {};
  // Blanks around the key are dropped, so "Name[de] = Files" gives "Name[de]".
  return trim_blanks(trimmed.substr(0, equals));
}

// A string value as desktop entries write it.
std::string escaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == ' ' && i == 0)
      out += "\\s";
    else
      out += c;
  }
  return out;
}

// The keys to set, as described for with_launcher_name.
std::vector<std::string> name_keys(const std::set<std::string, std::less<>>& present,
                                   const std::vector<std::string>& languages) {
  // Languages are taken in the order given, up to the first plain one. With de_DE.UTF-8, de_DE and
  // de, and no name keys present, only Name[de_DE] is set: the first has a "." and is used only
  // where the file already has it, and the second ends the search. The unlocalized Name is set
  // only when no plain language is found.
  std::vector<std::string> keys;
  for (const auto& language : languages) {
    const std::string key = std::string(kNameKey) + "[" + language + "]";
    const bool own =
        language.find('.') == std::string::npos && language != "C" && language != "POSIX";
    if (own || present.contains(key)) keys.push_back(key);
    if (own) return keys;
  }
  keys.emplace_back(kNameKey);
  return keys;
}

// A control character (U+0000-U+001F, U+007F-U+009F) would break the line or
// show as nothing.
bool has_control_character(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // U+0080 to U+009F are the bytes C2 80 to C2 9F in UTF-8; C2 A0, the no-break space, must
    // pass.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) < 0xA0 &&
        static_cast<uint8_t>(text[i + 1]) >= 0x80)
      return true;
  }
  return false;
}

// realpath allocates its result with malloc when given no buffer, so it must be released with
// free.
struct FreeDeleter {
  void operator()(char* p) const noexcept { ::free(p); }
};

}  // namespace

std::optional<std::string> with_launcher_name(std::string_view contents, std::string_view name,
                                              const std::vector<std::string>& languages) {
  std::vector<Line> lines = split_lines(contents);
  // The lines of the "Desktop Entry" group (a group may be split in parts).
  std::vector<bool> in_group(lines.size(), false);
  std::optional<size_t> header;
  bool inside = false;
  std::set<std::string, std::less<>> present;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto group = group_of(lines[i].text)) {
      inside = *group == kGroup;
      // A later part of the same group counts as inside too, but the first header stays the place
      // for additions.
      if (inside && !header) header = i;
      continue;
    }
    in_group[i] = inside;
    if (inside) present.emplace(key_of(lines[i].text));
  }
  if (!header) return std::nullopt;

  const std::vector<std::string> keys = name_keys(present, languages);
  const std::string value = escaped(name);
  std::set<std::string, std::less<>> written;
  size_t anchor = *header;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!in_group[i]) continue;
    const std::string key(key_of(lines[i].text));
    // Each matching line is rewritten, repeated keys included, so no old value is left under a key
    // being set. The line's "\r" is held apart and survives.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      lines[i].text = std::string(key) + "=" + value;
      written.emplace(key);
    }
    // Moves once, to the first Name line. The header itself is never marked as in the group, so
    // anchor equal to the header means none was found yet.
    if (key == kNameKey && anchor == *header) anchor = i;
  }
  std::vector<Line> added;
  for (const auto& key : keys) {
    // New lines take the line ending of the line they follow, so a file with "\r\n" endings stays
    // consistent.
    if (!written.contains(key)) added.push_back({key + "=" + value, lines[anchor].carriage_return});
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(anchor) + 1, added.begin(), added.end());
  return join_lines(lines);
}

Outcome<std::string> set_launcher_name(const std::string& path, const std::string& name) {
  const std::string shown = trim_item_name(name);
  // Trimming came first, so a newline at either end is dropped while one inside refuses the name.
  // Characters such as "/" are allowed, since the file itself is not renamed.
  if (shown.empty() || has_control_character(shown)) return Failure{std::string(kInvalidName)};
  if (names_no_file(path)) return Failure{os_error_text(EINVAL)};
  // The listing reads a linked launcher where the link leads; so is it written.
  std::unique_ptr<char, FreeDeleter> real(
      ::realpath(platform::os_name_from_text(path).c_str(), nullptr));
  if (!real) return Failure{os_error_text(errno)};
  const auto contents = small_file(AT_FDCWD, real.get());
  if (!contents) return Failure{os_error_text(EINVAL)};
  if (contents->size() >= kMaxSmallFile) return Failure{os_error_text(EFBIG)};
  const auto text = with_launcher_name(*contents, shown, platform::user_language_names());
  // Never a file that would not show the new name.
  if (!text || platform::desktop_entry_name(*text) != shown) return Failure{os_error_text(EINVAL)};
  if (auto failure = replace_contents(real.get(), *text)) return *failure;
  return path;
}

}  // namespace corvastel::files
