// The default window icon decoded from the embedded PNG icons.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/embedded_assets.h"
#include "config/png_structure.h"
#include "config/window_icon.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::config {
namespace {

// Decompresses the icon stored under the path. ADD_FAILURE marks the test as failed but does not
// stop it, so callers still have to check the size of the empty vector they may get.
std::vector<uint8_t> embedded_icon(std::string_view path) {
  for (const auto& file : embedded_icons()) {
    if (file.path != path) continue;
    auto bytes = platform::brotli_decompress({file.compressed, file.compressed_size}, file.size);
    if (bytes) return *bytes;
  }
  ADD_FAILURE() << "no embedded icon " << path;
  return {};
}

// A PNG of the given pixbuf, made by the same library the decoder uses.
std::vector<uint8_t> png_of(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr)) {
    ADD_FAILURE() << "cannot encode a PNG";
    return {};
  }
  // Takes over the buffer so that it is freed on return. The returned vector is built from it
  // first, because locals are destroyed only after the return value exists.
  platform::GCharPtr owned(buffer);
  return {reinterpret_cast<const uint8_t*>(buffer),
          reinterpret_cast<const uint8_t*>(buffer) + size};
}

// Points at the four RGBA bytes of one pixel in rows that follow each other without padding. In a
// 32-pixel-wide image (16, 16) lies at (16 * 32 + 16) * 4 = 2112. The pointer is valid only while
// the image lives, and x and y must lie inside it.
const uint8_t* pixel(const platform::Image& image, uint32_t x, uint32_t y) {
  return image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
}

TEST(WindowIcon, DefaultIconIsTheEmbedded32PixelIconAsRgba) {
  const auto icon = default_window_icon(embedded_icons());
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 32u);
  EXPECT_EQ(icon->height, 32u);
  // The pixel reads below rely on this length.
  ASSERT_EQ(icon->rgba.size(), 32u * 32u * 4u);
  EXPECT_EQ(pixel(*icon, 0, 0)[3], 0) << "the rounded corner keeps its transparency";
  EXPECT_EQ(pixel(*icon, 16, 16)[3], 255) << "the middle is opaque";
}

TEST(WindowIcon, OtherSizesComeFromTheirOwnFile) {
  for (uint32_t size : {128u}) {
    const auto icon = default_window_icon(embedded_icons(), size);
    ASSERT_TRUE(icon.has_value()) << size;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->rgba.size(), size * size * 4u);
  }
  // A size without a file of its own gives none; no other icon is scaled to fit.
  EXPECT_FALSE(default_window_icon(embedded_icons(), 48).has_value());
}

TEST(WindowIcon, MissingDamagedOrMisSizedIconsGiveNone) {
  const auto icons = embedded_icons();
  const platform::EmbeddedFile* large = nullptr;
  const platform::EmbeddedFile* small = nullptr;
  // The loop variable must be a reference: the addresses kept here have to be those of the table's
  // entries, not of a copy that ends with each round.
  for (const auto& file : icons) {
    if (file.path == "/128x128.png") large = &file;
    if (file.path == "/32x32.png") small = &file;
  }
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);

  EXPECT_FALSE(default_window_icon({}).has_value());
  // An intact 128-pixel file under the 32-pixel name. It decompresses to its recorded size, so
  // only a check of the decoded dimensions can refuse it.
  const platform::EmbeddedFile mis_sized[] = {
      {"/32x32.png", large->compressed, large->compressed_size, large->size}};
  EXPECT_FALSE(default_window_icon(mis_sized).has_value());
  // Half of the compressed stream, with the full size still recorded.
  const platform::EmbeddedFile truncated[] = {
      {"/32x32.png", small->compressed, small->compressed_size / 2, small->size}};
  EXPECT_FALSE(default_window_icon(truncated).has_value());
  // The stream is whole but one byte shorter than recorded; the sizes must agree exactly.
  const platform::EmbeddedFile wrong_size[] = {
      {"/32x32.png", small->compressed, small->compressed_size, small->size + 1}};
  EXPECT_FALSE(default_window_icon(wrong_size).has_value());
}

TEST(WindowIcon, BadBytesGiveNone) {
  const std::vector<uint8_t> png = embedded_icon("/32x32.png");
  // Stops here when the icon could not be loaded, and makes the halves and offsets taken from it
  // meaningful.
  ASSERT_GT(png.size(), 64u);
  const std::string_view gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00;";
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},  // the signature alone
      std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
      std::vector<uint8_t>(png.begin() + 1, png.end()),
      std::vector<uint8_t>(png.begin(), png.end() - 1),
      std::vector<uint8_t>(gif.begin(), gif.end()),
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_FALSE(decode_png_icon(cases[i]).has_value()) << "case " << i;
  }
}

// Offsets into a PNG: the signature is 8 bytes, IHDR 25, so the second chunk
// begins at 33.
TEST(WindowIcon, PngStructureCheckFindsTruncationCorruptionAndTrailingBytes) {
  const std::vector<uint8_t> png = embedded_icon("/32x32.png");
  ASSERT_GT(png.size(), 64u);
  EXPECT_TRUE(png_is_complete(png));

  const auto cut = [&](size_t size) {
    // The size must not exceed that of the icon, as the end iterator is not checked.
    return std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(size));
  };
  const auto flipped = [&](size_t at) {
    auto copy = png;
    // Changes the lowest bit of one byte. A CRC-32 detects every single-bit change, so one flip is
    // enough for each damaged chunk.
    copy[at] ^= 0x01;
    return copy;
  };
  auto trailing = png;
  trailing.push_back(0);
  auto second_iend = png;
  // IEND carries no data, so the last 12 bytes are the whole chunk: length, type and CRC at 4
  // bytes each. The copy is well formed in itself and wrong only because it follows the end.
  second_iend.insert(second_iend.end(), png.end() - 12, png.end());

  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  // Offset 1 lies in the signature. Offset 11 is the low byte of the IHDR length, where the flip
  // turns 13 into 12. IHDR data begins at 16, so 20 is the first byte of the height. Counting from
  // the end, 12 bytes are IEND and 4 the previous chunk's CRC, so size - 20 falls in that chunk's
  // data.
  const Case cases[] = {
      {"empty", {}},
      {"signature only", cut(8)},
      {"header only", cut(33)},
      {"cut in the middle", cut(png.size() / 2)},
      {"cut inside IEND", cut(png.size() - 1)},
      {"IEND missing", cut(png.size() - 12)},
      {"trailing byte", trailing},
      {"second IEND", second_iend},
      {"signature damaged", flipped(1)},
      {"header length damaged", flipped(11)},
      {"header data damaged", flipped(20)},
      {"image data damaged", flipped(png.size() - 20)},
      {"IEND CRC damaged", flipped(png.size() - 1)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(png_is_complete(c.bytes)) << c.name;
    // The decoder must refuse the same bytes, so damage found by the structure check cannot still
    // yield an icon.
    EXPECT_FALSE(decode_png_icon(c.bytes).has_value()) << c.name;
  }
}

TEST(WindowIcon, PngWithoutAlphaBecomesOpaque) {
  auto pixbuf = platform::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 3, 2));
  ASSERT_NE(pixbuf, nullptr);
  // Distinct colours per pixel, so a row or channel mix-up shows.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      guint8* p = pixels + y * stride + x * 3;
      // Red grows with x (1, 11, 21), green with y (100, 110) and blue with both (200 to 203). The
      // three ranges do not overlap, so swapped channels cannot pass.
      p[0] = static_cast<guint8>(10 * x + 1);
      p[1] = static_cast<guint8>(100 + 10 * y);
      p[2] = static_cast<guint8>(200 + x + y);
    }
  }
  const auto image = decode_png_icon(png_of(pixbuf.get()));
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 3u);
  ASSERT_EQ(image->height, 2u);
  ASSERT_EQ(image->rgba.size(), 3u * 2u * 4u);
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      const uint8_t* p = pixel(*image, x, y);
      EXPECT_EQ(p[0], 10 * x + 1) << x << "," << y;
      EXPECT_EQ(p[1], 100 + 10 * y) << x << "," << y;
      EXPECT_EQ(p[2], 200 + x + y) << x << "," << y;
      // The source has no alpha channel; the decoder has to fill it with 255.
      EXPECT_EQ(p[3], 255) << x << "," << y;
    }
  }
}

TEST(WindowIcon, PngAlphaIsKept) {
  auto pixbuf = platform::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 1));
  ASSERT_NE(pixbuf, nullptr);
  guint8* p = gdk_pixbuf_get_pixels(pixbuf.get());
  const guint8 source[] = {1, 2, 3, 0, 4, 5, 6, 128};
  // A flat copy is enough here because there is a single row, so padding after it plays no part.
  std::copy(std::begin(source), std::end(source), p);
  const auto image = decode_png_icon(png_of(pixbuf.get()));
  ASSERT_TRUE(image.has_value());
  // The colours must come back unmultiplied. Premultiplied alpha would turn the first pixel's 1,
  // 2, 3 into zeros and the 4 of the second into about 2.
  EXPECT_EQ(image->rgba, std::vector<uint8_t>(std::begin(source), std::end(source)));
}

}  // namespace
}  // namespace corvastel::config
