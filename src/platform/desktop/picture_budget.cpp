#include "platform/desktop/picture_budget.h"

#include <algorithm>

namespace corvastel::platform {

int64_t decoded_pixels(std::string_view format, int64_t width, int64_t height, int size) {
  if (width <= 0 || height <= 0) return 0;
  // The fitted size: the longer side shrunk to `size`, never enlarged.
  const int64_t longer = std::max(width, height);
  const int64_t target = std::min<int64_t>(std::max(size, 1), longer);
  const int64_t fitted_width = std::max<int64_t>(1, width * target / longer);
  const int64_t fitted_height = std::max<int64_t>(1, height * target / longer);
  if (format == "svg") return fitted_width * fitted_height;
  if (format == "jpeg") {
    // The decoder's largest reduction whose result still covers the fitted size.
    int64_t denominator = 1;
    while (denominator < 8 && (width + 2 * denominator - 1) / (2 * denominator) >= fitted_width &&
           (height + 2 * denominator - 1) / (2 * denominator) >= fitted_height)
      denominator *= 2;
    const int64_t w = (width + denominator - 1) / denominator;
    const int64_t h = (height + denominator - 1) / denominator;
    return w * h;
  }
  return width * height;
}

}  // namespace corvastel::platform
