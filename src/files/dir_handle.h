#pragma once
// An open folder stream, closed when dropped.
#include <dirent.h>

#include <memory>

namespace corvastel::files {

struct DirCloser {
  void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace corvastel::files
