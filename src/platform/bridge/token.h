#pragma once
#include <string>
#include <string_view>

namespace corvastel::platform {

// A fresh random 256-bit token as 64 lower-case hexadecimal digits.
std::string make_token();

// Compares in time that does not depend on where the texts differ.
bool token_equals(std::string_view expected, std::string_view given);

}  // namespace corvastel::platform
