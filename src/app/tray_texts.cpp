#include "app/tray_texts.h"

namespace corvastel::app {
namespace {

// The ellipsis is the single character U+2026.
constexpr TrayTexts kSwedish{
    .windows_icons = "Visa Windows skrivbordsikoner",
    .settings = "Inst\u00e4llningar\u2026",
    .quit = "Avsluta Corvastel",
};

constexpr TrayTexts kEnglish{
    .windows_icons = "Show Windows desktop icons",
    .settings = "Settings\u2026",
    .quit = "Quit Corvastel",
};

}  // namespace

const TrayTexts& tray_texts(bool swedish) { return swedish ? kSwedish : kEnglish; }

}  // namespace corvastel::app
