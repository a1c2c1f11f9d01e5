#pragma once
// Where this build takes its updates from. The product takes them only from
// its built-in configuration; each executable links the definition of its
// own (src/variant/).
#include <chrono>
#include <cstdint>

#include "platform/runtime/context.h"
#include "platform/updater/update_service.h"

namespace corvastel::app {

// An update package is the executable itself; nothing larger is downloaded.
inline constexpr uint64_t kMaxUpdatePackageBytes = 256ull * 1024 * 1024;

// However slowly but steadily a server sends, a download ends by then: even
// the largest package arrives well within it over a slow line.
inline constexpr std::chrono::milliseconds kUpdateDownloadDeadline = std::chrono::minutes(30);

platform::UpdateSource update_source(const platform::Context& context);

// The source of the built-in configuration: its one endpoint and its key.
platform::UpdateSource builtin_update_source(const platform::Context& context);

}  // namespace corvastel::app
