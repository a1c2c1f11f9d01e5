/*
 * Works in two passes, because one nonzero alpha byte anywhere decides how every pixel is treated.
 */
#include "shell/pixel_convert.h"

#include <algorithm>
#include <utility>

namespace corvastel::shell {

void premultiplied_bgra_to_rgba(std::span<uint8_t> pixels) {
  const size_t count = pixels.size() / 4;
  bool no_alpha = true;
  for (size_t p = 0; p < count && no_alpha; ++p) no_alpha = pixels[p * 4 + 3] == 0;
  for (size_t p = 0; p < count; ++p) {
    uint8_t* px = pixels.data() + p * 4;
    const unsigned a = px[3];
    if (no_alpha) {
      px[3] = 255;
    } else if (a > 0 && a < 255) {
      // Half the alpha is added to round: colour 50 at alpha 100 gives (12750 + 50) / 100 = 128.
      for (int c = 0; c < 3; ++c)
        px[c] = static_cast<uint8_t>(std::min(255u, (px[c] * 255u + a / 2) / a));
    }
    std::swap(px[0], px[2]);
  }
}

}  // namespace corvastel::shell
