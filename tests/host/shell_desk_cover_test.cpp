// The desk page's record of what covers its window: rectangles in CSS pixels,
// shrunk to whole pixels inside what is covered, so that rounding never
// hides what can still be seen.
#include <gtest/gtest.h>

#include "shell/desk_cover.h"

namespace corvastel::shell {
namespace {

using platform::CoverRect;
using platform::DeskCover;

TEST(DeskCoverJson, RectanglesInCssPixels) {
  struct Case {
    const char* what;
    CoverRect rect;
    double scale;
    const char* expected;  // the rectangles' JSON, or "[]"
  };
  const std::vector<Case> cases = {
      {"scale 1 as it is", {10, 20, 300, 200}, 1.0, R"([{"x":10,"y":20,"w":300,"h":200}])"},
      {"scale 2 halves", {10, 20, 300, 200}, 2.0, R"([{"x":5,"y":10,"w":150,"h":100}])"},
      {"odd edges shrink inwards", {11, 21, 301, 201}, 2.0, R"([{"x":6,"y":11,"w":150,"h":100}])"},
      {"scale 1.5", {0, 0, 100, 100}, 1.5, R"([{"x":0,"y":0,"w":66,"h":66}])"},
      {"negative corner", {-30, -30, 100, 100}, 2.0, R"([{"x":-15,"y":-15,"w":50,"h":50}])"},
      {"thinner than a CSS pixel is left out", {11, 0, 1, 100}, 2.0, "[]"},
      {"no scale counts as 1", {1, 2, 3, 4}, 0.0, R"([{"x":1,"y":2,"w":3,"h":4}])"},
  };
  for (const auto& c : cases) {
    const auto json = cover_json(DeskCover{{c.rect}, false}, c.scale);
    EXPECT_EQ(json["covered"].dump(), c.expected) << c.what;
    EXPECT_FALSE(json["screen_off"].get<bool>()) << c.what;
  }
}

TEST(DeskCoverJson, ScreenOffAndNothingCovered) {
  const auto json = cover_json(DeskCover{{}, true}, 1.0);
  EXPECT_EQ(json.dump(), R"({"covered":[],"screen_off":true})");
}

}  // namespace
}  // namespace corvastel::shell
