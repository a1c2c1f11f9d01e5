#pragma once
#include <string>
#include <vector>

#include "files/folder_entry.h"
#include "files/outcome.h"

namespace corvastel::files {

// The entries of one folder (a page text), not recursively, in the order the
// file system gives them, in one pass: each entry is looked at once, without
// following links. A folder that is not there (or is no folder) lists
// nothing; one that is there but cannot be read to the end (no descriptor
// left, no permission, a failing disk) answers the system error text, never
// a shorter list that would pass for its contents. `is_public` is copied into
// every entry. Names that the folder's ".hidden" file lists
// are left out, and a launcher (".desktop") is labelled by its own name.
Outcome<std::vector<FolderEntry>> list_dir(const std::string& folder, bool is_public);

}  // namespace corvastel::files
