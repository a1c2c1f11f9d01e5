// A picture made smaller by a whole factor: each pixel the mean of its block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/picture_shrink.h"

namespace corvastel::shell {
namespace {

// A picture whose pixel (x, y) is (x * 10, y * 10, x + y, 255).
platform::Image ramp(uint32_t width, uint32_t height) {
  platform::Image image{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      image.rgba.insert(image.rgba.end(),
                        {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10),
                         static_cast<uint8_t>(x + y), 255});
  return image;
}

TEST(PictureShrink, EachPixelIsTheMeanOfItsBlockAndEdgeBlocksMayBeNarrower) {
  struct Case {
    uint32_t width, height;
    int factor;
    uint32_t out_width, out_height;
    std::vector<uint8_t> out;  // RGBA, rows from the top
  };
  const Case cases[] = {
      // Blocks of 2 × 2: x 0-1 and 2-3, y 0-1.
      {4, 2, 2, 2, 1, {5, 5, 1, 255, 25, 5, 3, 255}},
      // 5 × 3 by 2: the right column and the bottom row stand alone.
      {5, 3, 2, 3, 2, {5, 5,  1, 255, 25, 5,  3, 255, 40, 5,  5, 255,  //
                       5, 20, 3, 255, 25, 20, 5, 255, 40, 20, 6, 255}},
      // A factor larger than the picture: one pixel, the mean of all.
      {3, 2, 4, 1, 1, {10, 5, 2, 255}},
      // A factor of 1 leaves the picture as it is.
      {2, 1, 1, 2, 1, {0, 0, 0, 255, 10, 0, 1, 255}},
  };
  for (const auto& c : cases) {
    auto image = ramp(c.width, c.height);
    shrink_picture(image, c.factor);
    EXPECT_EQ(image.width, c.out_width) << c.width << "x" << c.height << " by " << c.factor;
    EXPECT_EQ(image.height, c.out_height) << c.width << "x" << c.height << " by " << c.factor;
    EXPECT_EQ(image.rgba, c.out) << c.width << "x" << c.height << " by " << c.factor;
  }
}

}  // namespace
}  // namespace corvastel::shell
