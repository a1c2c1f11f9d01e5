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

namespace corvastel::platform {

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
};

struct HttpGetHandlers {
  // Once the answer's headers are in: the body's announced length, if any.
  std::function<void(std::optional<uint64_t> length)> started;
  // Each chunk of the body; an error text stops the request with that error.
  std::function<std::optional<std::string>(std::string_view chunk)> chunk;
};

// Nothing when the whole body arrived with status 200; else why not.
std::optional<std::string> http_get(const std::string& address, const HttpGetLimits& limits,
                                    const HttpGetHandlers& handlers);

// Whether the address may be fetched under these limits.
bool address_allowed(std::string_view address, bool allow_loopback_http);

}  // namespace corvastel::platform
