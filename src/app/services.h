#pragma once
#include "platform/desktop/autostart.h"
#include "platform/runtime/app.h"

namespace corvastel::app {

// The page-facing services, in their order: single instance, opener,
// dialogs, updater, process control, start with the session.
void register_services(platform::AppBuilder& builder);

// The start-with-the-session service: this executable with the one launch
// argument "--autostart".
platform::Autostart autostart_service(const platform::App& app);

}  // namespace corvastel::app
