#pragma once
// The rules for a name that the user gives an item.
#include <optional>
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

// A page's name for an item judged as it will be written: the bytes that its
// text stands for (see platform/os_name.h), where escapes of stray bytes may
// combine into a control character or white space. Answers the trimmed name
// as page text (as a listing would give it back), or nothing when the name
// is refused.
std::optional<std::string> checked_item_name(std::string_view page_name);

// The same check, without trimming: a name that must be used as it stands.
std::optional<std::string> exact_item_name(std::string_view page_name);

// Stem and extension for numbering a taken name: a name that begins with "."
// is all stem; otherwise the extension runs from the last "." on, unless
// that "." is the first character ("archive.tar.gz" gives "archive.tar" and
// ".gz"; "notes." gives "notes" and ".").
std::pair<std::string, std::string> split_stem_extension(std::string_view name);

}  // namespace corvastel::files
