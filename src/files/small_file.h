#pragma once
// Reading the small files that describe items: launchers and ".hidden".
#include <cstddef>
#include <optional>
#include <string>

namespace corvastel::files {

// More than any real launcher or ".hidden" file holds; a bigger file is read
// no further.
inline constexpr size_t kMaxSmallFile = 64 * 1024;

// The contents of a small regular file (links followed) named `name` in the
// open folder `folder` (or AT_FDCWD), at most kMaxSmallFile bytes; nothing
// when it is no regular file or cannot be read. Never waits on a pipe or a
// device.
std::optional<std::string> small_file(int folder, const char* name);

}  // namespace corvastel::files
