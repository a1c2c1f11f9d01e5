#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "platform/runtime/context.h"

namespace corvastel::platform {

// The PNG image as 8-bit RGBA rows from the top, alpha 255 where the PNG has
// no alpha channel; nothing when the bytes do not decode to such an image.
std::optional<Image> decode_png(std::span<const uint8_t> png);

}  // namespace corvastel::platform
