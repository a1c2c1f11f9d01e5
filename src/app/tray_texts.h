#pragma once
// The tray menu's texts in the two languages the host speaks.
#include <string_view>

namespace corvastel::app {

struct TrayTexts {
  std::string_view windows_icons;
  std::string_view settings;
  std::string_view quit;
};

const TrayTexts& tray_texts(bool swedish);

}  // namespace corvastel::app
