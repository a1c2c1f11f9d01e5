// The interface language from the locale environment, as gettext reads it.
#include "platform/os/ui_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace corvastel::platform {
namespace {

using Env = std::map<std::string, std::string, std::less<>>;

// Feeds the look-up from the map, so the variables of the machine running the test play no part.
// An unset variable gives nullopt and an empty one gives "", which keeps the two cases apart.
UiLanguage language_of(const Env& env) {
  return ui_language([&](std::string_view name) -> std::optional<std::string> {
    // The map's transparent comparator lets it search by string_view without building a string.
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

struct Case {
  const char* why;
  Env env;
  std::string_view expected;
};

TEST(UiLanguage, FromTheLocaleEnvironment) {
  // The rows fix an order: the first non-empty one of LC_ALL, LC_MESSAGES and LANG is the locale.
  // If that is C, POSIX, C.UTF-8 or missing, the answer is English and LANGUAGE is not consulted.
  // Otherwise LANGUAGE's first non-empty entry wins over the locale: ":sv" with en_US gives sv,
  // while "::" has no entry and leaves sv_SE to decide.
  const std::vector<Case> cases = {
      {"nothing set", {}, "en"},
      {"Swedish locale", {{"LANG", "sv_SE.UTF-8"}}, "sv"},
      {"Swedish of Finland", {{"LANG", "sv_FI"}}, "sv"},
      {"bare language", {{"LANG", "sv"}}, "sv"},
      {"modifier", {{"LANG", "sv_SE@euro"}}, "sv"},
      {"English locale", {{"LANG", "en_US.UTF-8"}}, "en"},
      {"another language", {{"LANG", "fi_FI.UTF-8"}}, "en"},
      {"language code is case-sensitive", {{"LANG", "SV_SE"}}, "en"},
      {"C ignores LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "sv"}}, "en"},
      {"POSIX ignores LANGUAGE", {{"LANG", "POSIX"}, {"LANGUAGE", "sv"}}, "en"},
      {"C.UTF-8 ignores LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "sv"}}, "en"},
      {"no locale ignores LANGUAGE", {{"LANGUAGE", "sv"}}, "en"},
      {"LC_ALL wins over LANG", {{"LC_ALL", "en_US"}, {"LANG", "sv_SE"}}, "en"},
      {"LC_MESSAGES wins over LANG", {{"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "en_GB"}}, "sv"},
      {"LC_ALL wins over LC_MESSAGES", {{"LC_ALL", "sv_SE"}, {"LC_MESSAGES", "en_US"}}, "sv"},
      {"empty LC_ALL is skipped", {{"LC_ALL", ""}, {"LANG", "sv_SE.UTF-8"}}, "sv"},
      {"LANGUAGE's first entry", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sv:en"}}, "sv"},
      {"LANGUAGE English first", {{"LANG", "sv_SE.UTF-8"}, {"LANGUAGE", "en:sv"}}, "en"},
      {"LANGUAGE with region", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sv_FI:en"}}, "sv"},
      {"empty LANGUAGE", {{"LANG", "sv_SE.UTF-8"}, {"LANGUAGE", ""}}, "sv"},
      {"empty first LANGUAGE entry", {{"LANG", "en_US"}, {"LANGUAGE", ":sv"}}, "sv"},
      {"LANGUAGE of colons only", {{"LANG", "sv_SE"}, {"LANGUAGE", "::"}}, "sv"},
      {"LANGUAGE over a C LC_ALL", {{"LC_ALL", "C"}, {"LANG", "sv_SE"}, {"LANGUAGE", "sv"}}, "en"},
  };
  for (const auto& c : cases) {
    // Compared as codes, so a failure shows "sv" or "en" beside the row's reason.
    EXPECT_EQ(language_code(language_of(c.env)), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace corvastel::platform
