#pragma once
// Images of files and folders as the desktop shows them: a thumbnail or the
// icon of the item's content type from the icon theme. Safe on any thread:
// the main thread uses GTK's own theme, every other thread keeps one of its
// own, named by `theme` (read on the main thread with icon_theme_name).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/desktop/premultiplied_image.h"

namespace corvastel::platform {

// The item at `path` (file-system bytes), at most size x size pixels: unless
// `icon_only`, a thumbnail (an image file itself, else the thumbnail cache's
// picture of it), otherwise or failing that its type's icon. Absent when the
// item does not exist or no image can be made.
std::optional<PremultipliedImage> file_image(const std::string& path, int size, bool icon_only,
                                             const std::string& theme);

// Whether the item is a picture that this process never decodes (one that is
// not a bounded raster format: SVG, say), so that its thumbnail can only be
// drawn apart, in a process with limits (picture_apart.h). file_image gives
// such a picture its type's icon.
bool picture_drawn_apart(const std::string& path);

// A named icon of the icon theme at size x size pixels.
std::optional<PremultipliedImage> theme_icon_image(const std::string& icon_name, int size,
                                                   const std::string& theme);

// The user's icon theme (main thread); empty when GTK names none.
std::string icon_theme_name();

// One PNG (RGBA, 8 bits per channel, not interlaced) of straight RGBA pixels.
std::optional<std::string> encode_png(std::span<const uint8_t> rgba, int width, int height);

}  // namespace corvastel::platform
