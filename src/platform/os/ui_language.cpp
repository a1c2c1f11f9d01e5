/*
 * Picks the interface language from environment variables reached through a lookup function, so
 * the choice runs equally over the process environment or a caller's own table. The locale is
 * settled first and can end the choice as English. Only then is the LANGUAGE list read, and the
 * winning string is cut to its language part.
 */
#include "platform/os/ui_language.h"

#include <cstdlib>

namespace corvastel::platform {
namespace {

std::string non_empty(const EnvLookup& env, std::string_view name) {
  // A variable that is set but empty comes out like an unset one, so the caller moves on to the
  // next name.
  auto value = env(name);
  return value ? *value : std::string();
}

// "sv_FI.UTF-8@euro" → "sv".
std::string_view language_part(std::string_view locale) {
  return locale.substr(0, locale.find_first_of("_.@"));
}

// C.UTF-8 is as much the C locale as C itself.
bool is_c_locale(std::string_view locale) {
  const auto language = language_part(locale);
  return language == "C" || language == "POSIX";
}

// The first non-empty entry of a colon-separated list, or "".
std::string_view first_entry(std::string_view list) {
  while (!list.empty()) {
    const auto colon = list.find(':');
    const auto entry = list.substr(0, colon);
    // For ":sv:en" the empty entry is dropped with its colon, leaving "sv:en", and "sv" is
    // returned.
    if (!entry.empty() || colon == std::string_view::npos) return entry;
    list.remove_prefix(colon + 1);
  }
  return {};
}

UiLanguage from_language(std::string_view language) {
  return language == "sv" ? UiLanguage::swedish : UiLanguage::english;
}

}  // namespace

UiLanguage ui_language(const EnvLookup& env) {
  std::string locale;
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = non_empty(env, name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || is_c_locale(locale)) return UiLanguage::english;

  // Held in a named string because preferred is a view into it.
  const std::string priority = non_empty(env, "LANGUAGE");
  const auto preferred = first_entry(priority);
  if (!preferred.empty()) return from_language(language_part(preferred));
  return from_language(language_part(locale));
}

UiLanguage user_ui_language() {
  return ui_language([](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

std::string_view language_code(UiLanguage language) {
  return language == UiLanguage::swedish ? "sv" : "en";
}

}  // namespace corvastel::platform
