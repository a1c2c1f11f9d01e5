/*
 * Decodes PNG bytes held in memory into tightly packed RGBA rows. load_png runs the bytes through
 * a GdkPixbuf loader and answers a pixbuf, or null on failure. decode_png then checks the pixel
 * layout and copies pixel by pixel, leaving out any padding between rows.
 */
#include "platform/desktop/png_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

// Feeds the loader and always closes it: an unclosed loader complains when
// it is finalised.
GObjectPtr<GdkPixbuf> load_png(std::span<const uint8_t> png) {
  auto loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return nullptr;
  const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr);
  // Closing also reports data that ended too early, so its result counts as much as the write's.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed) return nullptr;
  // The loader owns the pixbuf it hands out, so a reference of our own is taken before the loader
  // goes.
  return retain(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

std::optional<Image> decode_png(std::span<const uint8_t> png) {
  const auto pixbuf = load_png(png);
  if (!pixbuf) return std::nullopt;
  GdkPixbuf* p = pixbuf.get();
  const int width = gdk_pixbuf_get_width(p);
  const int height = gdk_pixbuf_get_height(p);
  const int channels = gdk_pixbuf_get_n_channels(p);
  const bool has_alpha = gdk_pixbuf_get_has_alpha(p);
  // The copy below reads three or four one-byte samples for each pixel, so any other layout stops
  // here.
  if (gdk_pixbuf_get_colorspace(p) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(p) != 8 || channels != (has_alpha ? 4 : 3) || width <= 0 ||
      height <= 0) {
    return std::nullopt;
  }

  const int stride = gdk_pixbuf_get_rowstride(p);
  const guint8* pixels = gdk_pixbuf_read_pixels(p);
  Image image;
  image.width = static_cast<uint32_t>(width);
  image.height = static_cast<uint32_t>(height);
  image.rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const guint8* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      const guint8* px = row + static_cast<size_t>(x) * static_cast<size_t>(channels);
      image.rgba.insert(image.rgba.end(), {px[0], px[1], px[2], has_alpha ? px[3] : guint8{255}});
    }
  }
  return image;
}

}  // namespace corvastel::platform
