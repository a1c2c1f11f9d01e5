#pragma once
// One HTTP GET, blocking the calling thread (never the main thread): the
// body is handed over in chunks as it arrives, within a size limit and a
// time limit.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/updater/update_failure.h"

namespace corvastel::platform {

class DownloadStop;

struct HttpGetLimits {
  // The request fails when nothing arrives for this long (connecting,
  // waiting for the answer, or between two chunks of the body).
  std::chrono::milliseconds idle;
  // The whole request, body included, ends by then; none when absent.
  std::optional<std::chrono::milliseconds> total;
  // The body may not be longer; an announced longer body fails at once.
  uint64_t max_bytes;
  // Only https:// addresses, redirects included, unless plain http:// to the
  // loopback address is allowed (test builds only).
  bool allow_loopback_http = false;
  // Ends the request when the user asks; none when it cannot be stopped.
  const DownloadStop* stop = nullptr;
};

struct HttpGetHandlers {
  // Once the answer's headers are in: the body's announced length, if any.
  std::function<void(std::optional<uint64_t> length)> started;
  // Each chunk of the body; a failure stops the request with that failure.
  std::function<std::optional<UpdateFailure>(std::string_view chunk)> chunk;
};

// Nothing when the whole body arrived with status 200; else why not: no
// answer before the idle time or a failed connection is Unreachable; an
// answer that is not 200 or leads to an address not allowed, BadAnswer; a
// body that breaks off or stalls, Interrupted; one past the total time,
// TooSlow; past the size limit, TooLarge; the user's stop, Cancelled.
std::optional<UpdateFailure> http_get(const std::string& address, const HttpGetLimits& limits,
                                      const HttpGetHandlers& handlers);

// Whether the address may be fetched under these limits.
bool address_allowed(std::string_view address, bool allow_loopback_http);

}  // namespace corvastel::platform
