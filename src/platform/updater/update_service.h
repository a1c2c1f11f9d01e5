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

#include "platform/updater/download_stop.h"
#include "platform/updater/update_failure.h"
#include "platform/updater/update_manifest.h"

namespace corvastel::platform {

// Where updates come from and what they must satisfy.
struct UpdateSource {
  std::string endpoint;  // the manifest's address
  std::string pubkey;    // Base64 of the minisign public-key file
  uint64_t max_package_bytes = 0;
  // However steadily a package arrives, its download ends by then.
  std::chrono::milliseconds download_deadline{0};
  bool allow_loopback_http = false;  // test builds only
};

// The progress of a download, in the order they happen.
struct DownloadEvents {
  std::function<void(std::optional<uint64_t> length)> started;
  std::function<void(uint64_t chunk_length)> progress;
  std::function<void()> finished;
};

// One installation: where it goes, how long it may wait, who may stop it,
// and which signed releases it takes.
struct InstallRequest {
  std::filesystem::path executable;  // the file the package replaces
  std::chrono::milliseconds idle;    // each wait for the server
  const DownloadStop* stop = nullptr;
  // Judges the signature's trusted comment once the key's global signature
  // holds for it; a text is why the signed release is refused.
  std::function<std::optional<std::string>(std::string_view trusted_comment)> accept_release;
};

// The manifest's offer for this platform, or why there is none to be had
// (no answer in time, not JSON, nothing for this platform, …).
std::variant<UpdateOffer, UpdateFailure> fetch_update_offer(const UpdateSource& source,
                                                            std::chrono::milliseconds timeout);

// Downloads the offer's package into a private file beside the executable,
// checks its signature and its signed release, and only then renames it over
// the executable. Nothing when that is done; else why not, with the
// executable as it was and no part of the package left behind.
std::optional<UpdateFailure> download_and_install(const UpdateSource& source,
                                                  const UpdateOffer& offer,
                                                  const InstallRequest& request,
                                                  const DownloadEvents& events);

}  // namespace corvastel::platform
