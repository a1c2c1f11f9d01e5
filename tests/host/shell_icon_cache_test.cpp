// The icon cache's bound and the pixel conversion of rendered icons.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/icon_cache.h"
#include "shell/pixel_convert.h"

namespace corvastel::shell {
namespace {

// Pins down when the icon cache empties itself and the arithmetic that turns premultiplied BGRA
// pixels into straight RGBA, using short literal byte values.
PngBytes bytes(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// The check comes before the insert and asks for more than kLimit entries: 4000 held may grow to
// 4001, and the insert after that clears them all and leaves 1.
TEST(IconCache, HoldsUpTo4001EntriesThenEmptiesBeforeTheNextInsert) {
  IconCache cache;
  for (size_t i = 0; i < IconCache::kLimit; ++i) cache.insert("k" + std::to_string(i), bytes("x"));
  EXPECT_EQ(cache.size(), 4000u);
  cache.insert("k4000", bytes("y"));
  EXPECT_EQ(cache.size(), 4001u);
  EXPECT_NE(cache.find("k0"), nullptr);
  cache.insert("k4001", bytes("z"));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find("k0"), nullptr);
  ASSERT_NE(cache.find("k4001"), nullptr);
  EXPECT_EQ(*cache.find("k4001"), "z");
}

TEST(IconCache, ALaterInsertOfTheSameKeyReplacesTheBytes) {
  IconCache cache;
  cache.insert("a", bytes("first"));
  cache.insert("a", bytes("second"));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(*cache.find("a"), "second");
}

struct PixelCase {
  const char* what;
  std::vector<uint8_t> in;   // B, G, R, A per pixel, premultiplied
  std::vector<uint8_t> out;  // R, G, B, A per pixel, straight
};

TEST(PixelConvert, UnpremultipliesAndSwapsBlueAndRed) {
  // A colour becomes colour * 255 / alpha, rounded and capped: with alpha 40, 30 gives 191.25, so
  // 191, and 20 gives 127.5, so 128. A pixel of alpha 0 keeps its colours, and if every alpha is 0
  // they all become 255.
  const PixelCase cases[] = {
      {"translucent", {10, 20, 30, 40}, {191, 128, 64, 40}},
      {"opaque and clear keep colours", {1, 2, 3, 255, 4, 5, 6, 0}, {3, 2, 1, 255, 6, 5, 4, 0}},
      {"capped at 255", {200, 0, 10, 100, 1, 1, 1, 255}, {26, 0, 255, 100, 1, 1, 1, 255}},
      {"rounded to nearest", {1, 0, 0, 2, 0, 0, 0, 255}, {0, 0, 128, 2, 0, 0, 0, 255}},
      {"all alpha 0: opaque", {1, 2, 3, 0, 4, 5, 6, 0}, {3, 2, 1, 255, 6, 5, 4, 255}},
      {"empty", {}, {}},
  };
  // Taken by value, since the conversion works in place and the table is const.
  for (auto c : cases) {
    premultiplied_bgra_to_rgba(c.in);
    EXPECT_EQ(c.in, c.out) << c.what;
  }
}

}  // namespace
}  // namespace corvastel::shell
