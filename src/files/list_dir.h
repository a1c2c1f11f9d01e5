#pragma once
#include <string>
#include <vector>

#include "files/folder_entry.h"

namespace corvastel::files {

// The entries of one folder (a page text), not recursively, in the order the
// file system gives them, in one pass: each entry is looked at once, without
// following links. A folder that cannot be read lists nothing. `is_public`
// is copied into every entry. Names that the folder's ".hidden" file lists
// are left out, and a launcher (".desktop") is labelled by its own name.
std::vector<FolderEntry> list_dir(const std::string& folder, bool is_public);

}  // namespace corvastel::files
