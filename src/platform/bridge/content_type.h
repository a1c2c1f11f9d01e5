#pragma once
#include <string_view>

namespace corvastel::platform {

// The content type of an embedded file, by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace corvastel::platform
