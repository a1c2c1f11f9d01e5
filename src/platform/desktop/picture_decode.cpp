/*
 * Turns a picture file into premultiplied BGRA bytes in two steps. any_picture_image calls
 * decode_picture, which holds the file's header against the budget before it decodes, and hands
 * the pixbuf to premultiplied. Failure travels as null or an empty optional, so a null pixbuf
 * simply becomes no image.
 */
#include "platform/desktop/picture_decode.h"

#include "platform/desktop/picture_budget.h"

namespace corvastel::platform {
namespace {

// c * a / 255, rounded to the nearest, exactly as GDK premultiplies.
uint8_t times_alpha(unsigned colour, unsigned alpha) {
  // The shifts stand in for a division by 255: colour 200 at alpha 128 gives t = 25728, then (100
  // + 25728) >> 8 = 100, where the true quotient is about 100.4.
  const unsigned t = colour * alpha + 0x80;
  return static_cast<uint8_t>(((t >> 8) + t) >> 8);
}

}  // namespace

GObjectPtr<GdkPixbuf> decode_picture(const char* file, int size) {
  int width = 0;
  int height = 0;
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(file, &width, &height);
  if (!format) return nullptr;
  GCharPtr format_name(gdk_pixbuf_format_get_name(format));
  // Only the file's information has been read so far, so a picture over the budget is refused
  // before its pixels are decoded.
  if (!within_picture_budget(format_name ? format_name.get() : "", width, height, size))
    return nullptr;
  GdkPixbuf* raw = width <= size && height <= size
                       ? gdk_pixbuf_new_from_file(file, nullptr)
                       : gdk_pixbuf_new_from_file_at_scale(file, size, size, TRUE, nullptr);
  GObjectPtr<GdkPixbuf> loaded(raw);
  if (!loaded) return nullptr;
  // Turning after shrinking keeps the limit, since a quarter turn only swaps the sides within a
  // size x size square.
  GdkPixbuf* turned = gdk_pixbuf_apply_embedded_orientation(loaded.get());
  return adopt(turned);
}

std::optional<PremultipliedImage> premultiplied(GdkPixbuf* pixbuf) {
  if (!pixbuf) return std::nullopt;
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (width <= 0 || height <= 0 || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      channels != (alpha ? 4 : 3))
    return std::nullopt;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  PremultipliedImage image{width, height, {}};
  image.bgra.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* out = image.bgra.data();
  for (int y = 0; y < height; ++y) {
    // Rows start a stride apart, which can be more than width * channels because of padding.
    const guint8* in = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += channels, out += 4) {
      const unsigned a = alpha ? in[3] : 0xff;
      out[0] = times_alpha(in[2], a);
      out[1] = times_alpha(in[1], a);
      out[2] = times_alpha(in[0], a);
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return image;
}

std::optional<PremultipliedImage> any_picture_image(const std::string& path, int size) {
  const auto pixbuf = decode_picture(path.c_str(), size);
  return premultiplied(pixbuf.get());
}

}  // namespace corvastel::platform
