// The tray's language at start, from the "settings" document and the
// user's interface language.
#include "app/tray_language.h"

#include <gtest/gtest.h>

namespace corvastel::app {
namespace {

using platform::Json;

// Every document is tried under both system languages. Equal expectations (sv, sv) mean that the
// document decides; the pair sv, en means that the system language passes through.
TEST(TrayLanguage, OnlyExactlySvOrEnOverridesTheSystemLanguage) {
  struct Case {
    const char* what;
    Json settings;
    platform::UiLanguage on_swedish_system;
    platform::UiLanguage on_english_system;
  };
  constexpr auto sv = platform::UiLanguage::swedish;
  constexpr auto en = platform::UiLanguage::english;
  // The near misses matter most: "sv-SE" and "SV" are not matched loosely, and the array holds a
  // valid locale one level too deep. Rows that are no object at all must fall back too, without an
  // error.
  const Case cases[] = {
      {"locale sv", Json{{"locale", "sv"}}, sv, sv},
      {"locale en", Json{{"locale", "en"}}, en, en},
      {"locale auto", Json{{"locale", "auto"}}, sv, en},
      {"regional tag", Json{{"locale", "sv-SE"}}, sv, en},
      {"upper case", Json{{"locale", "SV"}}, sv, en},
      {"empty text", Json{{"locale", ""}}, sv, en},
      {"not a string", Json{{"locale", 1}}, sv, en},
      {"null locale", Json{{"locale", nullptr}}, sv, en},
      {"no locale key", Json{{"showWindowsIcons", true}}, sv, en},
      {"no document", Json(nullptr), sv, en},
      {"an array", Json::array({Json{{"locale", "en"}}}), sv, en},
      {"a number", Json(5), sv, en},
      {"a string", Json("en"), sv, en},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tray_language(c.settings, sv), c.on_swedish_system) << c.what;
    EXPECT_EQ(tray_language(c.settings, en), c.on_english_system) << c.what;
  }
}

}  // namespace
}  // namespace corvastel::app
