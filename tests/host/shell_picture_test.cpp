// Pictures shown as thumbnails are decoded within a pixel budget and never
// on the main thread: a small file can hold a picture of billions of bytes.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "platform/desktop/item_image.h"
#include "platform/desktop/picture_budget.h"
#include "platform/runtime/main_thread.h"
#include "support/temp_dir.h"

namespace corvastel::platform {
namespace {

TEST(PictureBudget, PixelsDecodedForAnImage) {
  struct Case {
    const char* format;
    int64_t width;
    int64_t height;
    int size;
    int64_t pixels;
  };
  const Case cases[] = {
      {"png", 20000, 20000, 48, 400'000'000},  // decoded whole, then shrunk
      {"png", 100, 50, 48, 5000},
      {"jpeg", 20000, 20000, 48, 2500 * 2500},  // 1/8 while decoding
      {"jpeg", 400, 300, 256, 400 * 300},       // 1/2 would no longer cover 256
      {"jpeg", 1000, 1000, 256, 500 * 500},     // 1/2 covers 256, 1/4 does not
      {"jpeg", 17, 9, 48, 17 * 9},              // never enlarged
      {"svg", 20000, 10000, 48, 48 * 24},       // drawn at the fitted size
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decoded_pixels(c.format, c.width, c.height, c.size), c.pixels)
        << c.format << " " << c.width << "x" << c.height << " at " << c.size;
  }
  EXPECT_FALSE(within_picture_budget("png", 20000, 20000, 48));
  EXPECT_TRUE(within_picture_budget("jpeg", 20000, 20000, 48));
  EXPECT_TRUE(within_picture_budget("png", 4096, 4096, 256));
  EXPECT_FALSE(within_picture_budget("png", 4097, 4096, 256));
}

void put_chunk(std::ofstream& out, const char* type, const std::string& data) {
  const auto be32 = [&](uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    out.write(bytes, 4);
  };
  be32(static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  be32(static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A grey PNG of width x height, compressed row by row: a large picture in a
// small file.
void write_grey_png(const std::string& path, uint32_t width, uint32_t height) {
  std::ofstream out(path, std::ios::binary);
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  for (uint32_t v : {width, height})
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<char>(v >> shift));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, not interlaced
  put_chunk(out, "IHDR", header);

  z_stream stream{};
  deflateInit(&stream, Z_BEST_SPEED);
  std::string row(width + 1, '\x80');
  row[0] = '\0';  // no filter
  std::string compressed;
  char buffer[1 << 16];
  for (uint32_t y = 0; y < height; ++y) {
    stream.next_in = reinterpret_cast<Bytef*>(row.data());
    stream.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, flush);
      compressed.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  put_chunk(out, "IDAT", compressed);
  put_chunk(out, "IEND", "");
}

// The image that file_image gives on a thread of its own, as the icon
// workers call it.
std::optional<PremultipliedImage> image_off_main(const std::string& path, bool icon_only) {
  std::optional<PremultipliedImage> image;
  std::thread([&] { image = file_image(path, 48, icon_only, ""); }).join();
  return image;
}

TEST(PictureBudget, APictureBeyondTheBudgetShowsItsTypesIcon) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display for the icon theme";
  testing::TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string huge = dir / "huge.png";
  write_grey_png(huge, 5000, 5000);  // 25 million pixels in a small file
  const std::string small = dir / "small.png";
  write_grey_png(small, 64, 64);

  const auto icon = image_off_main(huge, true);
  ASSERT_TRUE(icon);
  const auto shown = image_off_main(huge, false);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->bgra, icon->bgra) << "the picture itself was decoded";

  // Within the budget the picture is its own thumbnail.
  const auto thumbnail = image_off_main(small, false);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->width, 48);
  EXPECT_NE(thumbnail->bgra, image_off_main(small, true)->bgra);
}

TEST(PictureBudget, TheMainThreadNeverDecodesAPicture) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display for the icon theme";
  testing::TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string small = dir / "small.png";
  write_grey_png(small, 64, 64);
  mark_main_thread();
  const auto on_main = file_image(small, 48, false, "");
  ASSERT_TRUE(on_main);
  EXPECT_EQ(on_main->bgra, image_off_main(small, true)->bgra);
}

}  // namespace
}  // namespace corvastel::platform
