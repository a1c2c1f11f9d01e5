#pragma once
// Desktop entry files (".desktop" launchers) as the desktop's file managers
// read them.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::platform {

// The launcher's name from the text of its file: "Name" of the
// "Desktop Entry" group in the user's language (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as every desktop program reads them), else the plain
// "Name"; nothing when the text is no desktop entry or names nothing.
std::optional<std::string> desktop_entry_name(std::string_view contents);

}  // namespace corvastel::platform
