/*
 * Picks the tray's start language, letting a stored choice override the system's only on an exact
 * code.
 */
#include "app/tray_language.h"

namespace corvastel::app {

platform::UiLanguage tray_language(const platform::Json& settings, platform::UiLanguage system) {
  if (!settings.is_object()) return system;
  const auto locale = settings.find("locale");
  if (locale == settings.end() || !locale->is_string()) return system;
  const auto& code = locale->get_ref<const std::string&>();
  // Case and region count: "SV" or "sv-SE" falls through to the system language.
  if (code == "sv") return platform::UiLanguage::swedish;
  if (code == "en") return platform::UiLanguage::english;
  return system;  // "auto", a regional tag, anything else
}

}  // namespace corvastel::app
