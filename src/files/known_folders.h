#pragma once
// The user's known folders, as page texts; each "" when it cannot be found
// (the session names none, or names a folder that does not exist).
#include <string>

#include "platform/runtime/json.h"

namespace corvastel::files {

struct KnownFolders {
  std::string desktop;
  std::string public_desktop;  // no such folder on Linux: always ""
  std::string downloads;
  std::string documents;
  std::string pictures;
  std::string home;
};

// Looked up afresh at each call.
KnownFolders known_folders();

platform::OrderedJson to_json(const KnownFolders& folders);

}  // namespace corvastel::files
