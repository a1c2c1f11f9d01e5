/*
 * Picks the source of an item's image by the form of its path: the icon theme for a "::" item, the
 * file itself for an absolute path. Whatever was drawn goes through one helper that converts and
 * encodes it. A path of another form, or an unknown "::" name, leaves the image empty, and the
 * helper passes that on as an absent result.
 */
#include "shell/shell_icon.h"

#include "platform/desktop/item_image.h"
#include "platform/desktop/picture_apart.h"
#include "platform/os/os_name.h"
#include "shell/pixel_convert.h"
#include "shell/shell_items.h"

namespace corvastel::shell {
namespace {

// The conversion runs in place, so by the time of encoding the field bgra holds R, G, B, A.
std::optional<std::string> png_of(std::optional<platform::PremultipliedImage> image) {
  if (!image) return std::nullopt;
  premultiplied_bgra_to_rgba(image->bgra);
  return platform::encode_png(image->bgra, image->width, image->height);
}

}  // namespace

// The slash is tested first, so "::" items and relative paths answer false without the platform
// being asked.
bool picture_drawn_apart(const std::string& path) {
  return path.starts_with('/') && platform::picture_drawn_apart(platform::os_name_from_text(path));
}

std::optional<std::string> picture_apart_png(const std::string& path, int size,
                                             const std::string& theme) {
  if (auto png = png_of(platform::draw_picture_apart(platform::os_name_from_text(path), size)))
    return png;
  // Asks for the icon alone, so the picture that just failed is not tried again as a thumbnail.
  return shell_icon_png(path, size, /*icon_only=*/true, theme);
}

std::optional<std::string> shell_icon_png(const std::string& path, int size, bool icon_only,
                                          const std::string& theme) {
  std::optional<platform::PremultipliedImage> image;
  if (is_shell_path(path)) {
    if (const auto item = shell_item(path))
      image = platform::theme_icon_image(std::string(item->icon_name), size, theme);
  } else if (path.starts_with('/')) {  // never a file of the host's working folder
    image = platform::file_image(platform::os_name_from_text(path), size, icon_only, theme);
  }
  return png_of(std::move(image));
}

}  // namespace corvastel::shell
