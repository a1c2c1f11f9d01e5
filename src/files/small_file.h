#pragma once
// Reading the small files that describe items: launchers and ".hidden".
#include <cstddef>
#include <optional>
#include <string>

namespace corvastel::files {

// More than any real launcher or ".hidden" file holds; a bigger file is read
// no further.
inline constexpr size_t kMaxSmallFile = 64 * 1024;

// A small file as read: its contents, or nothing and, when what kept it
// from being read was a shortage of the moment rather than the file itself
// (no descriptor or memory left, a failing disk), that error.
struct SmallFile {
  std::optional<std::string> contents;
  int shortage = 0;
};

// The contents of a small regular file (links followed) named `name` in the
// open folder `folder` (or AT_FDCWD), at most kMaxSmallFile bytes; nothing
// when it is no regular file or cannot be read. Never waits on a pipe or a
// device.
SmallFile read_small_file(int folder, const char* name);

// The same, for callers to whom a file that cannot be read is simply none.
inline std::optional<std::string> small_file(int folder, const char* name) {
  return read_small_file(folder, name).contents;
}

// Errors of the moment rather than of the file: the system ran short (of
// descriptors, memory) or the disk failed.
bool shortage_error(int error);

}  // namespace corvastel::files
