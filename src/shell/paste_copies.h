#pragma once
// The copy half of a paste: each item copied into the folder under a free
// name, never a folder into itself.
#include <string>
#include <vector>

#include "files/outcome.h"
#include "files/transfer.h"

namespace corvastel::shell {

// "not-a-folder" when `dest_dir` is no folder (links followed); otherwise
// one record per copied item in order, or the first failure (what was copied
// before it stays). Items without a name, and folders that would land in
// themselves, are skipped.
files::Outcome<std::vector<files::MovedItem>> paste_copies(const std::vector<std::string>& paths,
                                                           const std::string& dest_dir);

// The same, with the records of what was copied before a failure kept
// beside it.
files::Partial<files::MovedItem> paste_copies_partly(const std::vector<std::string>& paths,
                                                     const std::string& dest_dir);

}  // namespace corvastel::shell
