#pragma once
// A launcher's rename, as the desktop's file managers do it: the launcher
// (a ".desktop" file) keeps its file name and shows the new name, which it
// holds in its "Name" key for the user's language.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/outcome.h"

namespace corvastel::files {

// The launcher's text with `name` as its name for `languages` (the lookup
// order of platform::user_language_names): the key "Name[<language>]" of
// the "Desktop Entry" group for the first language without an encoding
// other than "C" (plain "Name" when there is none), and every key of a
// language looked up before it that the file already has, so the new name
// is what the launcher shows. Every other line stays as it was; a new key
// goes under the "Name" line. Nothing when the text has no "Desktop Entry"
// group.
std::optional<std::string> with_launcher_name(std::string_view contents, std::string_view name,
                                              const std::vector<std::string>& languages);

// Gives the launcher at `path` (a page path; a link is followed to the file
// it leads to) the shown name `name`, trimmed, in the user's language;
// answers its path, which does not change. The file is replaced in one step
// and keeps its permissions. A blank name or one holding a control
// character is "invalid-name".
Outcome<std::string> set_launcher_name(const std::string& path, const std::string& name);

}  // namespace corvastel::files
