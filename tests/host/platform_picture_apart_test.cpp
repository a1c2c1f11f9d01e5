// Pictures drawn apart, by the helper executable beside the running one (the
// build leaves it beside this test too): what the child draws is what this
// process would draw, and the pixels are premultiplied as GDK paints them.
#include <cairo.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/picture_apart.h"
#include "platform/desktop/picture_decode.h"
#include "support/temp_dir.h"

namespace corvastel::platform {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};

// The B, G, R, A bytes of the pixbuf painted by GDK onto a clear image.
std::vector<uint8_t> painted_by_gdk(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  {
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    gdk_cairo_set_source_pixbuf(cr.get(), pixbuf, 0, 0);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y)
    bytes.insert(bytes.end(), data + y * stride, data + y * stride + width * 4);
  return bytes;
}

TEST(PicturePixels, PremultipliedAsGdkPaintsAPixbuf) {
  // R, G, B, A of each pixel: every alpha from clear to opaque against
  // colours that round up, round down and sit at the ends.
  std::vector<uint8_t> rgba;
  for (int alpha = 0; alpha < 256; alpha += 3)
    for (const uint8_t colour : {0, 1, 127, 128, 200, 254, 255})
      rgba.insert(rgba.end(), {colour, static_cast<uint8_t>(255 - colour),
                               static_cast<uint8_t>(colour ^ 0x5a), static_cast<uint8_t>(alpha)});
  const int pixels = static_cast<int>(rgba.size() / 4);
  for (const bool alpha : {true, false}) {
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, pixels, 1));
    ASSERT_TRUE(pixbuf);
    guchar* row = gdk_pixbuf_get_pixels(pixbuf.get());
    const int channels = alpha ? 4 : 3;
    for (int i = 0; i < pixels; ++i) std::copy_n(rgba.data() + i * 4, channels, row + i * channels);
    const auto image = premultiplied(pixbuf.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bgra, painted_by_gdk(pixbuf.get())) << (alpha ? "with alpha" : "opaque");
  }
}

TEST(PictureApart, TheHelperDrawsWhatThisProcessWould) {
  testing::TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string drawing = dir / "drawing.svg";
  std::ofstream(drawing) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                         << R"(<rect width="100" height="50" fill="#c00"/>)"
                         << R"(<circle cx="30" cy="25" r="20" fill="#06f" opacity="0.5"/></svg>)";
  const auto apart = draw_picture_apart(drawing, 48);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->width, 48);
  EXPECT_EQ(apart->height, 24);
  const auto here = any_picture_image(drawing, 48);
  ASSERT_TRUE(here);
  EXPECT_EQ(apart->bgra, here->bgra);
}

TEST(PictureApart, NothingForWhatCannotBeDrawn) {
  testing::TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string text = dir / "a.svg";
  std::ofstream(text) << "not a picture";
  const std::string drawing = dir / "drawing.svg";
  std::ofstream(drawing) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
  struct Case {
    const char* what;
    std::string path;
    int size;
    PictureLimits limits;
  };
  const Case cases[] = {
      {"no picture", text, 48, {}},
      {"no file", dir / "missing.svg", 48, {}},
      {"a relative path", "drawing.svg", 48, {}},
      {"no size", drawing, 0, {}},
      {"too large a size", drawing, kLargestPictureSize + 1, {}},
      {"too large a file", drawing, 48, {.file_bytes = 8}},
  };
  for (const auto& c : cases) EXPECT_FALSE(draw_picture_apart(c.path, c.size, c.limits)) << c.what;
}

}  // namespace
}  // namespace corvastel::platform
