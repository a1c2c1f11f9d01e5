#pragma once
// The tray's language at start: the "locale" setting when it names one of our
// two languages exactly, else the user's interface language.
#include "platform/os/ui_language.h"
#include "platform/runtime/json.h"

namespace corvastel::app {

// `settings` is the "settings" document as stored (null when there is none).
platform::UiLanguage tray_language(const platform::Json& settings, platform::UiLanguage system);

}  // namespace corvastel::app
