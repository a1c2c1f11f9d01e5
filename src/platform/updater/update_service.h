#pragma once
// The update service: asks the manifest for an offer, and downloads, checks
// and installs an offered package in place of the executable.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/updater/update_manifest.h"

namespace corvastel::platform {

// Where updates come from and what they must satisfy.
struct UpdateSource {
  std::string endpoint;  // the manifest's address
  std::string pubkey;    // Base64 of the minisign public-key file
  uint64_t max_package_bytes = 0;
  bool allow_loopback_http = false;  // test builds only
};

// The progress of a download, in the order they happen.
struct DownloadEvents {
  std::function<void(std::optional<uint64_t> length)> started;
  std::function<void(uint64_t chunk_length)> progress;
  std::function<void()> finished;
};

// The manifest's offer for this platform, or why there is none to be had
// (no answer in time, not JSON, nothing for this platform, …).
std::variant<UpdateOffer, std::string> fetch_update_offer(const UpdateSource& source,
                                                          std::chrono::milliseconds timeout);

// Downloads the offer's package into a private file beside `executable`,
// checks its signature with the source's key and only then renames it over
// the executable. Nothing when that is done; else why not, with the
// executable as it was. `timeout` bounds each wait for the server.
std::optional<std::string> download_and_install(const UpdateSource& source,
                                                const UpdateOffer& offer,
                                                std::chrono::milliseconds timeout,
                                                const std::filesystem::path& executable,
                                                const DownloadEvents& events);

}  // namespace corvastel::platform
