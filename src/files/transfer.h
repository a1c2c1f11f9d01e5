#pragma once
// Moving and copying items into a folder without ever replacing one: the
// move engine, collision-free names and the tree copy. Every path here is a
// page text (see platform/os_name.h); it reaches the file system through
// os_name_from_text.
#include <optional>
#include <string>
#include <vector>

#include "files/outcome.h"
#include "platform/runtime/json.h"

namespace corvastel::files {

inline constexpr std::string_view kNotAFolder = "not-a-folder";

// One result of a move or paste.
struct MovedItem {
  std::string from;     // the source exactly as the caller gave it
  std::string to;       // where the item is now
  bool copied = false;  // copied, its source left in place
};

platform::OrderedJson to_json(const std::vector<MovedItem>& items);

// A path in `dir` for `name` that no item occupies: `name` itself, else
// "stem (2).ext" up to "stem (9999).ext"; when all are taken, `name` itself
// (taken). Creates nothing.
std::string unique_target_path(const std::string& dir, const std::string& name);

// True when something is at the path; a link counts, also one that leads
// nowhere, since its name is as taken as any other.
bool path_taken(const std::string& path);

// Copies a file or a whole folder tree to `target`. A symbolic link is copied
// as a link, never followed; a device, pipe or socket is not copied (EINVAL),
// and a file that gives more than the size it had when its copy began stops
// the copy (EFBIG). A file never lands on an existing one. Folders already
// entered on the way down, and folders that this copy made, are not
// descended into, so a target inside the source ends. Answers the first
// failure.
std::optional<Failure> copy_recursive(const std::string& source, const std::string& target);

// Moves each source into `dest_dir`: a rename on the same device, a copy
// (source left in place) onto another. `exact_names[i]`, where given, valid
// and free, names the item at its destination. Skips sources without a name,
// already in the folder, or folders that would go into themselves. Stops at
// the first failure ("not-a-folder" before any item) and answers the records
// of what it did before, in source order, with that failure.
Partial<MovedItem> move_paths_partly(const std::vector<std::string>& paths,
                                     const std::string& dest_dir,
                                     const std::vector<std::string>& exact_names = {});

// The same, all or nothing in its answer: the records, or the failure alone.
Outcome<std::vector<MovedItem>> move_paths(const std::vector<std::string>& paths,
                                           const std::string& dest_dir,
                                           const std::vector<std::string>& exact_names = {});

}  // namespace corvastel::files
