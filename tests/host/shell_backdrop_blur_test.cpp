// The fences' glass drawn by the host: a Gaussian blur, then saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "shell/backdrop_blur.h"

namespace corvastel::shell {
namespace {

platform::Image filled(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
  platform::Image image{width, height, {}};
  for (uint32_t i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  return image;
}

const uint8_t* at(const platform::Image& image, uint32_t x, uint32_t y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(BackdropBlur, AUniformPictureStaysAsItIs) {
  auto image = filled(64, 48, 40, 90, 200);
  blur_and_saturate(image, 22, 1);
  for (uint32_t y = 0; y < 48; y += 7)
    for (uint32_t x = 0; x < 64; x += 9) {
      EXPECT_EQ(at(image, x, y)[0], 40);
      EXPECT_EQ(at(image, x, y)[2], 200);
      EXPECT_EQ(at(image, x, y)[3], 255);
    }
}

// A black-to-white edge becomes the Gaussian's integral: half way at the
// edge, about 84 % one standard deviation beyond it, about 98 % two beyond.
TEST(BackdropBlur, AnEdgeSpreadsLikeAGaussianOfThatDeviation) {
  constexpr double kSigma = 10;
  auto image = filled(200, 4, 0, 0, 0);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 100; x < 200; ++x)
      for (int c = 0; c < 3; ++c) image.rgba[(y * 200 + x) * 4 + c] = 255;
  blur_and_saturate(image, kSigma, 1);
  const auto level = [&](uint32_t x) { return at(image, x, 2)[0] / 255.0; };
  const auto gaussian = [&](double d) {
    return 0.5 * (1 + std::erf(d / (kSigma * std::sqrt(2.0))));
  };
  for (int d : {-20, -10, 0, 10, 20}) {
    // The pixel at 100 + d covers [d, d + 1) from the edge: its centre is d + 0.5.
    EXPECT_NEAR(level(static_cast<uint32_t>(100 + d)), gaussian(d + 0.5), 0.03) << "at " << d;
  }
  EXPECT_EQ(at(image, 0, 0)[0], 0);
  EXPECT_EQ(at(image, 199, 0)[0], 255);
}

TEST(BackdropBlur, SaturationPushesColoursFromGreyAndLeavesGreyAlone) {
  struct Case {
    uint8_t in[3];
    uint8_t out[3];
  };
  // The saturation filter with the factor 1.5, rounded; channels clamp at 0 and 255.
  const Case cases[] = {
      {{128, 128, 128}, {128, 128, 128}},
      {{200, 100, 50}, {241, 91, 16}},
      {{0, 0, 255}, {0, 0, 255}},
  };
  for (const auto& c : cases) {
    auto image = filled(2, 2, c.in[0], c.in[1], c.in[2]);
    blur_and_saturate(image, 0, 1.5);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(at(image, 1, 1)[i], c.out[i], 1)
          << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << " channel " << i;
  }
}

}  // namespace
}  // namespace corvastel::shell
