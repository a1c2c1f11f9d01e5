#pragma once
// The tray's language at start: the "locale" setting when it names one of our
// two languages exactly, else the user's interface language.
#include "app/ui_language.h"
#include "platform/json.h"

namespace corvastel_lib {

// `settings` is the "settings" document as stored (null when there is none).
UiLanguage tray_language(const platform::Json& settings, UiLanguage system);

}  // namespace corvastel_lib
