#pragma once
// The default icon of the host's windows and tray, decoded from the embedded
// PNG icons.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/runtime/assets.h"
#include "platform/runtime/context.h"

namespace corvastel::config {

// The large-icon size to use when the system names none (X11 names none).
inline constexpr uint32_t kFallbackIconSize = 32;

// The PNG image as RGBA rows from the top, alpha 255 where the PNG has no
// alpha channel; nothing when the bytes are not a PNG that decodes.
std::optional<platform::Image> decode_png_icon(std::span<const uint8_t> png);

// The icon "/<size>x<size>.png" of the table, decoded; nothing when it is
// missing, damaged or not of that size.
std::optional<platform::Image> default_window_icon(std::span<const platform::EmbeddedFile> icons,
                                                   uint32_t size = kFallbackIconSize);

}  // namespace corvastel::config
