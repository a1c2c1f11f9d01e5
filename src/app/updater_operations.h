#pragma once
// The page-facing updater: "updater:check", "updater:download_and_install"
// and "updater:cancel".
#include <string>

#include "platform/runtime/app.h"

namespace corvastel::app {

// The event that carries a download's progress to the window that asked.
inline constexpr const char* kUpdaterDownloadEvent = "updater-download";

// The event that tells every window how an installation goes, wherever it
// was started: {version, state ("downloading", "installed", "failed",
// "cancelled"), received, total (null when unknown), reason (on "failed")}.
inline constexpr const char* kUpdaterInstallEvent = "updater-install";

// Registers the updater's operations; `executable` is the file an update
// replaces (the one this process was started from).
void register_updater_operations(platform::AppBuilder& builder, std::string executable);

}  // namespace corvastel::app
