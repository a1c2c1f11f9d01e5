#pragma once
// Desktop entry files (".desktop" launchers) as the desktop's file managers
// read them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

// The launcher's name from the text of its file: "Name" of the
// "Desktop Entry" group in the user's language (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as every desktop program reads them), else the plain
// "Name"; nothing when the text is no desktop entry or names nothing.
std::optional<std::string> desktop_entry_name(std::string_view contents);

// The user's languages in the order in which a launcher's "Name[...]" keys
// are looked up, most specific first, ending with "C".
std::vector<std::string> user_language_names();

}  // namespace corvastel::platform
