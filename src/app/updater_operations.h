#pragma once
// The page-facing updater: "updater:check" and "updater:download_and_install".
#include <string>

#include "platform/runtime/app.h"

namespace corvastel::app {

// The event that carries a download's progress to the window that asked.
inline constexpr const char* kUpdaterDownloadEvent = "updater-download";

// Registers the updater's operations; `executable` is the file an update
// replaces (the one this process was started from).
void register_updater_operations(platform::AppBuilder& builder, std::string executable);

}  // namespace corvastel::app
