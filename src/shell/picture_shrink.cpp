/*
 * Averages square blocks of pixels, one band of source rows at a time: the band is added into one
 * sum per output channel, then each sum is divided by the pixels its block really held. The result
 * is built apart and replaces the image at the end.
 */
#include "shell/picture_shrink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvastel::shell {

void shrink_picture(platform::Image& image, int factor) {
  const size_t w = image.width;
  const size_t h = image.height;
  // A buffer too short for its stated size is left alone, since the loops below would read past
  // its end.
  if (factor <= 1 || w == 0 || h == 0 || image.rgba.size() < w * h * 4) return;
  const auto f = static_cast<size_t>(factor);
  // Rounded up so a partial block still gets a pixel: width 10 by factor 4 gives 13 / 4 = 3.
  const size_t out_w = (w + f - 1) / f;
  const size_t out_h = (h + f - 1) / f;
  std::vector<uint8_t> out(out_w * out_h * 4);
  std::vector<uint32_t> sums(out_w * 4);
  for (size_t oy = 0; oy < out_h; ++oy) {
    std::fill(sums.begin(), sums.end(), 0);
    const size_t y_end = std::min(h, (oy + 1) * f);
    for (size_t y = oy * f; y < y_end; ++y) {
      const uint8_t* row = &image.rgba[y * w * 4];
      for (size_t x = 0; x < w; ++x)
        for (size_t c = 0; c < 4; ++c) sums[(x / f) * 4 + c] += row[x * 4 + c];
    }
    const size_t rows = y_end - oy * f;
    for (size_t ox = 0; ox < out_w; ++ox) {
      // The last block counts just the columns it has: with width 10 and factor 4, ox 2 has 10 - 8
      // = 2.
      const size_t count = rows * (std::min(w, (ox + 1) * f) - ox * f);
      // Adding half the count rounds to the nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2.
      for (size_t c = 0; c < 4; ++c)
        out[(oy * out_w + ox) * 4 + c] =
            static_cast<uint8_t>((sums[ox * 4 + c] + count / 2) / count);
    }
  }
  image.width = static_cast<uint32_t>(out_w);
  image.height = static_cast<uint32_t>(out_h);
  image.rgba = std::move(out);
}

}  // namespace corvastel::shell
