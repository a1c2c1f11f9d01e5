/*
 * Walks the chunks of a PNG buffer and checks their framing and checksums without decoding a
 * pixel. The CRC table is computed at compile time, and read_u32() relies on its caller to pass at
 * least four bytes, which the length checks in png_is_complete() ensure.
 */
#include "config/png_structure.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace corvastel::config {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The CRC-32 of PNG chunks (ISO 3309 polynomial, reflected).
constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr auto kCrcTable = make_crc_table();

uint32_t crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xffffffffu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

uint32_t read_u32(std::span<const uint8_t> bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         uint32_t{bytes[3]};
}

std::string_view type_of(std::span<const uint8_t> type) {
  return {reinterpret_cast<const char*>(type.data()), type.size()};
}

}  // namespace

bool png_is_complete(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return false;
  }
  size_t at = kSignature.size();
  bool first = true;
  // A chunk without data takes 12 bytes: length, type and CRC of four each. The position never
  // passes the end, so the subtraction cannot wrap.
  while (bytes.size() - at >= 12) {
    const uint32_t length = read_u32(bytes.subspan(at, 4));
    // Compares with the room left instead of adding to the position, so a huge length cannot
    // overflow: with 20 bytes left, a length of 8 fits and 9 is refused.
    if (length > bytes.size() - at - 12) return false;
    const auto type_and_data = bytes.subspan(at + 4, 4 + size_t{length});
    const std::string_view type = type_of(type_and_data.first(4));
    if (crc32(type_and_data) != read_u32(bytes.subspan(at + 8 + length, 4))) return false;
    if (first && type != "IHDR") return false;
    first = false;
    at += 12 + size_t{length};
    if (type == "IEND") return at == bytes.size();
  }
  return false;
}

}  // namespace corvastel::config
