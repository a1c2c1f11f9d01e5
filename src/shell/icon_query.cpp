/*
 * Turns the query of an icon address into an IconRequest, and that into the text a rendered icon
 * is cached under. read_icon_request scans the query anew for each field through query_param,
 * which decodes just the value it returns. Missing or malformed parts fall back to defaults
 * instead of being reported.
 */
#include "shell/icon_query.h"

#include <charconv>
#include <cstdint>

#include "platform/os/os_name.h"

namespace corvastel::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Both digits must lie inside the value, so a "%4" at the very end stays as it is.
    if (c == '%' && i + 2 < value.size()) {
      const int high = hex_value(value[i + 1]);
      const int low = hex_value(value[i + 2]);
      if (high >= 0 && low >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, the byte of "/".
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' ? ' ' : c);
  }
  // Converted once all bytes are joined, since one character may span several escapes, as "%C3%B6"
  // does for "ö".
  return platform::display_text(out);
}

}  // namespace

std::optional<std::string> query_param(std::string_view query, char key) {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view piece = query.substr(start, end - start);
    const size_t equals = piece.find('=');
    // Keys are compared undecoded. "p=" gives an empty text, while "p" alone has no "=" and is
    // passed over.
    if (equals == 1 && piece[0] == key) return decode(piece.substr(2));
    start = end + 1;
  }
  return std::nullopt;
}

int icon_size(const std::optional<std::string>& value) {
  if (!value) return kDefaultIconSize;
  std::string_view text = *value;
  // from_chars takes a "-" but no "+"; after a "+" only digits may follow.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return kDefaultIconSize;
  }
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end test turns "48px" into the default; a number too large for 32 bits also gives 48, not
  // the maximum.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return kDefaultIconSize;
  if (parsed < kMinIconSize) return kMinIconSize;
  if (parsed > kMaxIconSize) return kMaxIconSize;
  return parsed;
}

IconRequest read_icon_request(std::string_view query) {
  IconRequest request;
  request.path = query_param(query, 'p').value_or("");
  request.size = icon_size(query_param(query, 's'));
  request.icon_only = query_param(query, 'i') == "1";
  request.version = query_param(query, 'v').value_or("");
  return request;
}

std::string icon_cache_key(const IconRequest& request) {
  return request.path + "|" + std::to_string(request.size) + "|" + request.version + "|" +
         (request.icon_only ? "true" : "false");
}

}  // namespace corvastel::shell
