#pragma once
// File names on Linux are bytes; pages see text. One rule joins the two:
//
// - `text_from_os_name` keeps every valid UTF-8 sequence and writes each byte
//   that is not part of one as the code point U+10FF00 + byte (U+10FF80 to
//   U+10FFFF, the end of a private-use plane). A real character of that range
//   is written byte by byte the same way, so the mapping never collides.
// - `os_name_from_text` turns those code points back into their bytes, so a
//   path handed to a page leads back to the very file it came from.
// - `display_text` is what a person reads: each stray byte becomes U+FFFD.
//
// The results of the first and third functions are always valid UTF-8.
#include <string>
#include <string_view>

namespace corvastel::platform {

std::string text_from_os_name(std::string_view bytes);
std::string os_name_from_text(std::string_view text);
std::string display_text(std::string_view bytes);

// True when the bytes are valid UTF-8 as they stand.
bool is_valid_utf8(std::string_view bytes);

}  // namespace corvastel::platform
