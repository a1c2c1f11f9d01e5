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

}  // namespace corvastel::platform
