/*
 * Turns Base64 text into bytes by shifting six bits per character into a small buffer and emitting
 * a byte whenever eight are held. The padding is counted and cut off first, so the loop can refuse
 * every character outside the alphabet.
 */
#include "config/base64.h"

namespace corvastel::config {

namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  const std::string_view body = text.substr(0, text.size() - padding);

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : body) {
    const int value = sextet(c);
    if (value < 0) return std::nullopt;  // also a "=" before the end
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> bits));
      // Drops the bits just emitted and keeps the unfinished rest: "QQ==" emits 0x41 and leaves
      // four zero bits, while "QR==" leaves a 1 and is refused after the loop.
      buffer &= (1u << bits) - 1;
    }
  }
  // Canonical text leaves only zero bits behind the last whole byte.
  if (buffer != 0) return std::nullopt;
  return out;
}

}  // namespace corvastel::config
