/*
 * Finds an embedded icon by its size, unpacks its Brotli data and decodes the PNG, giving nothing
 * as soon as one step fails.
 */
#include "config/window_icon.h"

#include <string>

#include "config/png_structure.h"
#include "platform/desktop/png_image.h"

namespace corvastel::config {

std::optional<platform::Image> decode_png_icon(std::span<const uint8_t> png) {
  if (!png_is_complete(png)) return std::nullopt;
  return platform::decode_png(png);
}

std::optional<platform::Image> default_window_icon(std::span<const platform::EmbeddedFile> icons,
                                                   uint32_t size) {
  // A size of 32 looks for "/32x32.png".
  const std::string key = "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
  for (const auto& file : icons) {
    if (file.path != key) continue;
    const auto png =
        platform::brotli_decompress({file.compressed, file.compressed_size}, file.size);
    // The first entry with the name decides; a damaged one does not send the search on.
    if (!png) return std::nullopt;
    auto image = decode_png_icon(*png);
    // The name only promises the size, so the decoded image must confirm it.
    if (!image || image->width != size || image->height != size) return std::nullopt;
    return image;
  }
  return std::nullopt;
}

}  // namespace corvastel::config
