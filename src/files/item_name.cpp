/*
 * Judges and trims names for items by walking their UTF-8 bytes one code point at a time. The two
 * page-name functions first turn page text into file-system bytes, check those, and turn the
 * accepted bytes back into page text. Malformed bytes neither stop the walk nor cause a refusal by
 * themselves.
 */
#include "files/item_name.h"

#include <cstdint>

#include "platform/os/os_name.h"

namespace corvastel::files {
namespace {

// The code point at `at` and its length in bytes; a byte that starts no
// sequence counts as a one-byte character that no rule here names.
std::pair<char32_t, size_t> decode(std::string_view s, size_t at) {
  const auto lead = static_cast<uint8_t>(s[at]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // A stray continuation byte or a sequence cut off by the end advances one byte, so callers
  // always move forward.
  if (length == 0 || at + length > s.size()) return {0xFFFD, 1};
  // The mask keeps the lead byte's payload: for length 3, 0x7F >> 3 is 0x0F, the low four bits.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(s[at + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (next & 0x3F);
  }
  return {cp, length};
}

// The White_Space property of Unicode.
bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

bool is_refused(char32_t cp) {
  if (cp <= 31 || (cp >= 127 && cp <= 159)) return true;
  for (const char c : std::string_view("\"*/:<>?\\|"))
    if (cp == static_cast<char32_t>(c)) return true;
  return false;
}

}  // namespace

std::string trim_item_name(std::string_view name) {
  size_t begin = 0;
  while (begin < name.size()) {
    const auto [cp, length] = decode(name, begin);
    if (!is_white_space(cp)) break;
    begin += length;
  }
  size_t end = begin;
  // Scans forward because decoding must start at a lead byte; end stays just past the last
  // character that is not white space, so inner spaces survive.
  for (size_t at = begin; at < name.size();) {
    const auto [cp, length] = decode(name, at);
    at += length;
    if (!is_white_space(cp)) end = at;
  }
  return std::string(name.substr(begin, end - begin));
}

bool valid_item_name(std::string_view name) {
  const std::string trimmed = trim_item_name(name);
  if (trimmed.empty() || trimmed == "." || trimmed == ".." || trimmed.back() == '.') return false;
  // The whole name is checked, not the trimmed one: a tab at the end is refused even though
  // trimming would remove it.
  for (size_t at = 0; at < name.size();) {
    const auto [cp, length] = decode(name, at);
    if (is_refused(cp)) return false;
    at += length;
  }
  return true;
}

std::optional<std::string> checked_item_name(std::string_view page_name) {
  const std::string bytes = platform::os_name_from_text(page_name);
  if (!valid_item_name(bytes)) return std::nullopt;
  return platform::text_from_os_name(trim_item_name(bytes));
}

std::optional<std::string> exact_item_name(std::string_view page_name) {
  const std::string bytes = platform::os_name_from_text(page_name);
  if (!valid_item_name(bytes)) return std::nullopt;
  return platform::text_from_os_name(bytes);
}

std::pair<std::string, std::string> split_stem_extension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (name.empty() || name.front() == '.' || dot == std::string_view::npos || dot == 0)
    return {std::string(name), std::string()};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

}  // namespace corvastel::files
