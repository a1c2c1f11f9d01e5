/*
 * Pins the exact wording of the tray's entries in both languages.
 */
#include "app/tray_texts.h"

#include <gtest/gtest.h>

namespace corvastel::app {
namespace {

TEST(TrayTexts, BothLanguagesWithTheSingleEllipsisCharacter) {
  const TrayTexts& swedish = tray_texts(true);
  EXPECT_EQ(swedish.windows_icons, "Visa Windows skrivbordsikoner");
  // The escapes are UTF-8 bytes: C3 A4 is "ä" and E2 80 A6 is one ellipsis character, not three
  // dots.
  EXPECT_EQ(swedish.settings, "Inst\xC3\xA4llningar\xE2\x80\xA6");
  EXPECT_EQ(swedish.quit, "Avsluta Corvastel");

  const TrayTexts& english = tray_texts(false);
  EXPECT_EQ(english.windows_icons, "Show Windows desktop icons");
  EXPECT_EQ(english.settings, "Settings\xE2\x80\xA6");
  EXPECT_EQ(english.quit, "Quit Corvastel");
}

}  // namespace
}  // namespace corvastel::app
