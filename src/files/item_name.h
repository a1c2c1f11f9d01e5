#pragma once
// The rules for a name that the user gives an item.
#include <string>
#include <string_view>
#include <utility>

namespace corvastel::files {

inline constexpr std::string_view kInvalidName = "invalid-name";

// True when the name may be given to an item: once trimmed it is not empty,
// ".", ".." or ending in "."; and it holds none of " * / : < > ? \ | nor a
// control character (U+0000-U+001F, U+007F-U+009F).
bool valid_item_name(std::string_view name);

// The name without Unicode white space at either end.
std::string trim_item_name(std::string_view name);

// Stem and extension for numbering a taken name: a name that begins with "."
// is all stem; otherwise the extension runs from the last "." on, unless
// that "." is the first character ("archive.tar.gz" gives "archive.tar" and
// ".gz"; "notes." gives "notes" and ".").
std::pair<std::string, std::string> split_stem_extension(std::string_view name);

}  // namespace corvastel::files
