#pragma once
// An image as the icons hand it on: premultiplied B, G, R, A bytes.
#include <cstdint>
#include <vector>

namespace corvastel::platform {

// Pixels as B, G, R, A bytes, colours premultiplied by alpha, rows top down.
struct PremultipliedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};

}  // namespace corvastel::platform
