#pragma once
// Strict decoding of standard Base64 text.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvastel::config {

// The bytes of standard Base64 text (alphabet "A-Za-z0-9+/", "=" padding to a
// multiple of four characters), or nothing when the text is not exactly that:
// no white space, no URL-safe letters, no bits left over in the last group.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text);

}  // namespace corvastel::config
