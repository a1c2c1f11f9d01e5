#pragma once
// Reading an icon address: its query pairs, the size rule and the cache key.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::shell {

// The decoded value of the first "key=value" pair of the query whose key is
// exactly the one letter; absent when none matches. "%XX" with two hex
// digits is that byte, any other "%" stays, "+" is a space; invalid UTF-8 in
// the result becomes U+FFFD.
std::optional<std::string> query_param(std::string_view query, char key);

inline constexpr int kDefaultIconSize = 48;
inline constexpr int kMinIconSize = 16;
inline constexpr int kMaxIconSize = 256;

// The edge length asked for: a signed 32-bit decimal (optional sign) clamped
// to 16..256; anything else, or nothing, is 48.
int icon_size(const std::optional<std::string>& value);

struct IconRequest {
  std::string path;
  int size = kDefaultIconSize;
  bool icon_only = false;
  std::string version;
};

IconRequest read_icon_request(std::string_view query);

// path|size|version|true-or-false
std::string icon_cache_key(const IconRequest& request);

}  // namespace corvastel::shell
