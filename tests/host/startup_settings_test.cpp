// The start value of icons_hidden from the "settings" document.
#include "app/startup_settings.h"

#include <gtest/gtest.h>

namespace corvastel::app {
namespace {

// Feeds parsed settings to icons_hidden_from_settings and checks that only a real boolean is
// honoured, with everything else falling back to hidden.
TEST(StartupSettings, IconsHiddenIsTheOppositeOfABooleanShowWindowsIconsElseTrue) {
  const std::pair<const char*, bool> cases[] = {
      {"null", true},
      {R"({"showWindowsIcons": true})", false},
      {R"({"showWindowsIcons": false})", true},
      {R"({"showWindowsIcons": "true"})", true},
      {R"({"showWindowsIcons": 1})", true},
      {R"({"showWindowsIcons": null})", true},
      {R"({"locale": "sv"})", true},
      {R"([{"showWindowsIcons": true}])", true},
      {"7", true},
  };
  // Neither 1 nor the string "true" is converted, and roots that are not objects give the fallback
  // too.
  for (const auto& [settings, hidden] : cases) {
    EXPECT_EQ(icons_hidden_from_settings(platform::Json::parse(settings)), hidden) << settings;
  }
}

}  // namespace
}  // namespace corvastel::app
