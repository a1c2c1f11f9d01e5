#pragma once
// One item of a folder listing, as pages draw it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/json.h"

namespace corvastel::files {

struct FolderEntry {
  std::string path;   // page text of the item's path; "::{CLSID}" for a shell item
  std::string label;  // the text under the icon
  std::string name;   // page text of the file name; a shell item's display name
  std::string ext;    // lower case, no dot
  bool is_dir = false;
  uint64_t size = 0;
  int64_t modified = 0;  // Unix milliseconds; 0 at or before the start of 1970
  bool virt = false;
  bool is_public = false;
};

// The entry as JSON, keys in declared order.
platform::OrderedJson to_json(const FolderEntry& entry);
platform::OrderedJson to_json(const std::vector<FolderEntry>& entries);

}  // namespace corvastel::files
