#pragma once
// Giving an item a new name, making a folder and sending items to the Trash.
// Paths and names are page texts.
#include <optional>
#include <string>
#include <vector>

#include "files/outcome.h"

namespace corvastel::files {

inline constexpr std::string_view kNoParent = "no-parent";
inline constexpr std::string_view kExists = "exists";

// Renames the item within its folder, never over another item; answers its
// new path (`path` itself, untouched, when the name is the same).
Outcome<std::string> rename_path(const std::string& path, const std::string& new_name);

// Makes one folder in `dir` under the first free form of `name`; answers
// its path.
Outcome<std::string> make_folder(const std::string& dir, const std::string& name);

// Sends the items to the Trash; shell items ("::…") are left out. Every
// item's folder is found first, so one that cannot be stops the call before
// any item goes; then each goes in turn until one fails. Answers the paths
// sent, as given, with the failure that stopped it.
Partial<std::string> trash_paths_partly(const std::vector<std::string>& paths);

// The same, answering only the failure.
std::optional<Failure> trash_paths(const std::vector<std::string>& paths);

}  // namespace corvastel::files
