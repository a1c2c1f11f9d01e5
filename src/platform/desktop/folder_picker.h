#pragma once
// The desktop's own folder chooser, asked for one folder.
#include <functional>
#include <optional>
#include <string>

namespace corvastel::platform {

struct FolderPickerRequest {
  std::string title;
  // The folder the chooser opens in, as page text; "" leaves the choice to it.
  std::string start_folder;
};

// Shows the chooser, modal to no window, and returns at once. `done` runs
// once on the main thread: with the chosen folder as page text, or with
// nothing when the user cancels or the chooser cannot be shown. Main thread only.
void pick_folder(const FolderPickerRequest& request,
                 std::function<void(std::optional<std::string>)> done);

}  // namespace corvastel::platform
