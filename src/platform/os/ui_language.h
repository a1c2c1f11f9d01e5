#pragma once
// The user's interface language, read from the locale environment the way
// gettext reads it. The host speaks Swedish and English only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::platform {

enum class UiLanguage { english, swedish };

// Looks up one environment variable; absent when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The first non-empty of LC_ALL, LC_MESSAGES and LANG names the locale. A
// C or POSIX locale (or none) means English, and LANGUAGE is not consulted
// then. Otherwise the first entry of LANGUAGE, when set, names the language,
// else the locale does. Swedish of any region is Swedish; all else English.
UiLanguage ui_language(const EnvLookup& env);

// The same over this process's environment.
UiLanguage user_ui_language();

// "sv" or "en".
std::string_view language_code(UiLanguage language);

}  // namespace corvastel::platform
