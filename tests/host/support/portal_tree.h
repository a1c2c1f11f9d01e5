#pragma once
// A portal's root with a folder inside it, a folder outside it, and a link
// inside the root that leads out: what the root checks are tried on.
#include <sys/stat.h>
#include <unistd.h>

#include "temp_dir.h"

namespace corvastel::testing {

// Makes root/, root/sub/, outside/ (holding secret.txt) and the link
// root/leads-out to outside/ in `dir`; false when one of them cannot be made.
inline bool make_portal_tree(const TempDir& dir) {
  for (const char* folder : {"root", "root/sub", "outside"})
    if (::mkdir((dir / folder).c_str(), 0755) != 0) return false;
  write_file(dir / "outside/secret.txt");
  return ::symlink((dir / "outside").c_str(), (dir / "root/leads-out").c_str()) == 0;
}

}  // namespace corvastel::testing
