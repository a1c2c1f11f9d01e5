#pragma once
// Handing items to the desktop's programs: the default application for an
// address, the applications for a file's type, and the file manager's
// org.freedesktop.FileManager1 interface on the session bus. Main thread.
#include <optional>
#include <string>
#include <vector>

namespace corvastel::platform {

// True when an application accepted the address.
bool launch_default(const std::string& uri);

struct AppChoice {
  std::string id;    // the desktop entry's id
  std::string name;  // for people to read
};

// The applications registered for the content type of the file at `path`
// (file-system bytes), the default first; empty when there are none.
std::vector<AppChoice> applications_for(const std::string& path);
// True when the application started with the address.
bool launch_application(const std::string& app_id, const std::string& uri);

// The file manager shows the item's properties / opens the folder; false
// when no file manager answers on the session bus.
bool show_item_properties(const std::string& uri);
bool show_folder(const std::string& uri);

}  // namespace corvastel::platform
