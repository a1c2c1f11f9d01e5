#pragma once
// How one directory entry becomes the fields of its FolderEntry. Names are
// file-system bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvastel::files {

// Entries that a listing never shows: "desktop.ini" in any ASCII case (when
// the name is valid UTF-8), names beginning with "~$", and hidden names
// (beginning with ".", or backup files ending in "~"). Names that a folder's
// ".hidden" file lists are hidden too (see list_dir).
bool skipped_entry_name(std::string_view name);

// The extension in lower case without its dot: the text after the last ".",
// "" when there is none or it is the first character.
std::string entry_extension(std::string_view name);

// The text under a file's icon: ".lnk", ".url" and ".pif" are cut from
// names longer than 4 bytes; otherwise the extension is cut only when
// extensions are hidden. Stray bytes read as U+FFFD.
std::string file_label(std::string_view name, bool extensions_hidden);

// Unix milliseconds of a time given as seconds and nanoseconds since 1970;
// 0 at or before the start of 1970; the largest int64 for a time too late
// to count.
int64_t unix_millis(int64_t seconds, int64_t nanoseconds);

}  // namespace corvastel::files
