/*
 * Blurs an RGBA image in place and then changes its saturation, leaving alpha as it is. The blur
 * runs three box filters, each along all rows and then all columns, which together come close to a
 * Gaussian at a cost per pixel that does not grow with the radius.
 */
#include "shell/backdrop_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace corvastel::shell {
namespace {

constexpr int kPasses = 3;

// Widths of three box blurs whose sequence approximates a Gaussian of that
// standard deviation.
std::array<int, kPasses> box_widths(double sigma) {
  // For sigma 4 the ideal width is the root of 65, about 8.06; lower becomes 7 and upper 9, and
  // lower_count is 1.5, rounded to 2, giving 7, 7, 9. Widths stay odd so that each box has a
  // centre pixel.
  const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double lower_count =
      (12 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) /
      (-4.0 * lower - 4);
  const int m = static_cast<int>(std::lround(lower_count));
  std::array<int, kPasses> out{};
  for (int i = 0; i < kPasses; ++i) out[i] = i < m ? lower : upper;
  return out;
}

// One box blur of radius r along a line of `count` pixels, `stride` bytes
// apart, for the three colour channels; pixels beyond the ends repeat the end.
void box_line(uint8_t* line, int count, int stride, int r, std::vector<uint8_t>& scratch) {
  scratch.resize(static_cast<size_t>(count) * 3);
  const int width = 2 * r + 1;
  for (int c = 0; c < 3; ++c) {
    auto at = [&](int i) {
      return static_cast<int>(line[std::clamp(i, 0, count - 1) * stride + c]);
    };
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
      // Adding width / 2 rounds to nearest. Results wait in scratch because the sliding sum still
      // needs the unblurred pixels behind it.
      scratch[static_cast<size_t>(i) * 3 + c] = static_cast<uint8_t>((sum + width / 2) / width);
      sum += at(i + r + 1) - at(i - r);
    }
  }
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) line[i * stride + c] = scratch[static_cast<size_t>(i) * 3 + c];
}

uint8_t clamp_byte(double value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

void blur_and_saturate(platform::Image& image, double sigma, double saturation) {
  const int w = static_cast<int>(image.width);
  const int h = static_cast<int>(image.height);
  if (w == 0 || h == 0 || image.rgba.size() < static_cast<size_t>(w) * h * 4) return;
  std::vector<uint8_t> scratch;
  if (sigma > 0) {
    for (int box : box_widths(sigma)) {
      const int r = (box - 1) / 2;
      // A box of width 1 changes nothing; sigma 0.5 gives 1, 1, 1 and thus no blur.
      if (r <= 0) continue;
      for (int y = 0; y < h; ++y)
        box_line(&image.rgba[static_cast<size_t>(y) * w * 4], w, 4, r, scratch);
      for (int x = 0; x < w; ++x)
        box_line(&image.rgba[static_cast<size_t>(x) * 4], h, w * 4, r, scratch);
    }
  }
  if (saturation == 1) return;
  // The saturation filter's matrix, applied to the colour bytes as they are.
  const double s = saturation;
  // Each row adds up to 1, so greys keep their value at any saturation; at 0 the rows are equal
  // and every pixel turns grey.
  const double m[3][3] = {{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
                          {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
                          {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}};
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // All three channels are read before the first is overwritten, as each result depends on all
    // of them.
    const double r = image.rgba[i];
    const double g = image.rgba[i + 1];
    const double b = image.rgba[i + 2];
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = clamp_byte(m[c][0] * r + m[c][1] * g + m[c][2] * b);
  }
}

}  // namespace corvastel::shell
