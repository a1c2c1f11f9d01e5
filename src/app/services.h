#pragma once
#include "platform/app.h"

namespace corvastel_lib {

// The page-facing services, in their order: single instance, opener,
// dialogs, updater, process control, start with the session.
void register_services(platform::AppBuilder& builder);

}  // namespace corvastel_lib
