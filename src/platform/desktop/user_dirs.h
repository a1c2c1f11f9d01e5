#pragma once
// The user's special folders as the desktop session names them (the XDG
// user directories), read afresh at each call.
#include <string>

namespace corvastel::platform {

enum class UserDir { desktop, downloads, documents, pictures };

// The folder's path as file-system bytes, or "" when the session names none.
std::string user_dir(UserDir which);

// The user's home folder as file-system bytes, or "" when there is none.
std::string home_dir();

// The user's data folder ($XDG_DATA_HOME, by default ~/.local/share) as
// file-system bytes.
std::string user_data_dir();

}  // namespace corvastel::platform
