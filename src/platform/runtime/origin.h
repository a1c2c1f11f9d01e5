#pragma once
// Whether an address lies on our own origin ("http://127.0.0.1:<port>"): the
// origin itself, or followed by a path, query or fragment. Anything else
// (another port, user info, another scheme, a file) is foreign.
#include <string_view>

namespace corvastel::platform {

bool is_on_origin(std::string_view address, std::string_view origin);

}  // namespace corvastel::platform
