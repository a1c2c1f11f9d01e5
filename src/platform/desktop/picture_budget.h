#pragma once
// How many pixels decoding a picture for an image of `size` pixels takes,
// and the most that one decode may take. A picture beyond the budget is
// shown by its type's icon instead: a small file can hold a huge picture.
#include <cstdint>
#include <string_view>

namespace corvastel::platform {

// 16 million pixels: 64 MB of decoded RGBA.
inline constexpr int64_t kPictureBudgetPixels = int64_t{1} << 24;

// The pixels decoded for a picture of `width` x `height` in the image format
// named `format` (GdkPixbuf's names), to be shrunk to fit size x size:
// "jpeg" decodes at 1/2, 1/4 or 1/8 scale while that still covers the fitted
// size; "svg" draws at the fitted size; every other format decodes whole.
int64_t decoded_pixels(std::string_view format, int64_t width, int64_t height, int size);

// Whether decoding such a picture stays within the budget.
inline bool within_picture_budget(std::string_view format, int64_t width, int64_t height,
                                  int size) {
  return width > 0 && height > 0 &&
         decoded_pixels(format, width, height, size) <= kPictureBudgetPixels;
}

}  // namespace corvastel::platform
