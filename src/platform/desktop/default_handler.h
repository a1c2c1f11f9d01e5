#pragma once
#include <optional>
#include <string>

namespace corvastel::platform {

// Opens an address with the user's default handler for it; answers the
// system's error text when that fails.
std::optional<std::string> open_with_default_handler(const std::string& address);

}  // namespace corvastel::platform
