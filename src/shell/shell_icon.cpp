#include "shell/shell_icon.h"

#include "platform/desktop/item_image.h"
#include "platform/os/os_name.h"
#include "shell/pixel_convert.h"
#include "shell/shell_items.h"

namespace corvastel::shell {

std::optional<std::string> shell_icon_png(const std::string& path, int size, bool icon_only,
                                          const std::string& theme) {
  std::optional<platform::PremultipliedImage> image;
  if (is_shell_path(path)) {
    if (const auto item = shell_item(path))
      image = platform::theme_icon_image(std::string(item->icon_name), size, theme);
  } else if (path.starts_with('/')) {  // never a file of the host's working folder
    image = platform::file_image(platform::os_name_from_text(path), size, icon_only, theme);
  }
  if (!image) return std::nullopt;
  premultiplied_bgra_to_rgba(image->bgra);
  return platform::encode_png(image->bgra, image->width, image->height);
}

}  // namespace corvastel::shell
