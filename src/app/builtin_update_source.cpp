/*
 * Builds the updater's source from the context's settings. The endpoint and public key are copied
 * when they have the expected JSON type and otherwise keep their default, while the limits are
 * fixed constants.
 */
#include "app/update_source.h"

namespace corvastel::app {

platform::UpdateSource builtin_update_source(const platform::Context& context) {
  platform::UpdateSource source;
  const auto& settings = context.updater;
  // The first endpoint alone counts, and the emptiness test must come before the index.
  if (settings.contains("endpoints") && settings["endpoints"].is_array() &&
      !settings["endpoints"].empty() && settings["endpoints"][0].is_string()) {
    source.endpoint = settings["endpoints"][0].get<std::string>();
  }
  if (settings.contains("pubkey") && settings["pubkey"].is_string())
    source.pubkey = settings["pubkey"].get<std::string>();
  source.max_package_bytes = kMaxUpdatePackageBytes;
  source.download_deadline = kUpdateDownloadDeadline;
  source.allow_loopback_http = false;
  return source;
}

}  // namespace corvastel::app
