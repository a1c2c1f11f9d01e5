#pragma once
// Handing items to the desktop's programs: the default application for an
// address, the applications for a file's type, and the file manager's
// org.freedesktop.FileManager1 interface on the session bus. Main thread.
#include <optional>
#include <string>
#include <vector>

namespace corvastel::platform {

// True when an application accepted the address. A program started for it
// runs in `folder` (file-system bytes; "" keeps ours), unless its desktop
// entry names a folder of its own.
bool launch_default(const std::string& uri, const std::string& folder = {});

// Starts the program of the desktop entry (a launcher) at `path`
// (file-system bytes) in `folder`, as `launch_default` does; false when the
// file is no launcher of a program or the program cannot start. Whether the
// user trusts the launcher is the caller's to decide.
bool launch_desktop_entry(const std::string& path, const std::string& folder);

struct AppChoice {
  std::string id;    // the desktop entry's id
  std::string name;  // for people to read
};

// The applications registered for the content type of the file at `path`
// (file-system bytes), the default first; empty when there are none.
std::vector<AppChoice> applications_for(const std::string& path);
// True when the application started with the address, in `folder` as above.
bool launch_application(const std::string& app_id, const std::string& uri,
                        const std::string& folder = {});

// The file manager shows the item's properties / opens the folder; false
// when no file manager answers on the session bus.
bool show_item_properties(const std::string& uri);
bool show_folder(const std::string& uri);

}  // namespace corvastel::platform
