#pragma once
// The tables that the build generates from the page build and icons/.
#include <span>
#include <string_view>

#include "platform/runtime/assets.h"

namespace corvastel::config {

// Every file of the page build, keyed by its path beginning with "/".
std::span<const platform::EmbeddedFile> embedded_pages();
// "'sha256-<base64>'" of each script file's decompressed bytes, in table order.
std::span<const std::string_view> embedded_script_hashes();
// The PNG files of icons/, keyed "/32x32.png" and so on.
std::span<const platform::EmbeddedFile> embedded_icons();

}  // namespace corvastel::config
