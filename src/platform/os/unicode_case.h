#pragma once
// Full Unicode lower-casing of text.
#include <string>
#include <string_view>

namespace corvastel::platform {

// The text lower-cased by the Unicode rules (one character may become
// several). Text that is not valid UTF-8 is first read with U+FFFD for each
// stray byte.
std::string unicode_lower(std::string_view text);

}  // namespace corvastel::platform
