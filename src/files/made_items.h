#pragma once
// What one copy made, item by item, so that a copy that fails part-way can
// take back exactly that: never an item that was there before it, nor one
// that replaced an item of its own meanwhile.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace corvastel::files {

// An item as the file system knows it, whatever its name.
using ItemId = std::pair<dev_t, ino_t>;

inline ItemId item_id(const struct stat& info) { return {info.st_dev, info.st_ino}; }

class MadeItems {
 public:
  // `path` (file-system bytes) was made by this copy and is the item `id`;
  // `folder` when it is a folder. Items are added in the order they are
  // made, a folder before what it holds.
  void add(std::string path, ItemId id, bool folder);

  // Removes what was made, the last made first: each item only while its
  // path still names the item made (a link is removed as the link, never
  // followed), and each folder only once empty, so whatever another program
  // put there meanwhile stays. What cannot be removed is left as it is.
  void take_back() const;

 private:
  struct Made {
    std::string path;
    ItemId id;
    bool folder;
  };
  std::vector<Made> items_;
};

}  // namespace corvastel::files
