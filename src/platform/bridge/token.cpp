/*
 * Makes the bridge's random token and compares a given one with it.
 */
#include "platform/bridge/token.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace corvastel::platform {

std::string make_token() {
  std::array<uint8_t, 32> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) throw std::runtime_error("no random bytes for the bridge token");
    filled += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (uint8_t b : bytes) {
    // The high half comes first: byte 0x3f becomes "3", then "f".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xf]);
  }
  return out;
}

bool token_equals(std::string_view expected, std::string_view given) {
  // An empty expected token matches nothing, not even an empty given one.
  if (expected.empty() || expected.size() != given.size()) return false;
  // Gathers the differing bits of all positions; leaving the loop early would reveal where the
  // first difference is.
  unsigned diff = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    diff |= static_cast<unsigned char>(expected[i]) ^ static_cast<unsigned char>(given[i]);
  return diff == 0;
}

}  // namespace corvastel::platform
