#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::platform {

// The parts of an absolute address (RFC 3986) that its users check.
struct Address {
  std::string scheme;
  std::string host;  // empty when the address names none
  std::string path;
};

// Nothing when the text is not an absolute address.
std::optional<Address> parse_address(std::string_view text);

}  // namespace corvastel::platform
