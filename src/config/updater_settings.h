#pragma once
// The update service's settings: where the manifest lives and the key that
// every downloaded package must be signed with.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/json.h"

namespace corvastel::config {

// Why the manifest address cannot be used, or nothing: it must be an https://
// address with a host whose path ends in "/latest.json".
std::optional<std::string> update_endpoint_problem(std::string_view endpoint);

// Why the key cannot be used, or nothing: it must be Base64 of a minisign
// public-key file, a line beginning "untrusted comment:" and a line with the
// Base64 of 42 bytes that begin with the algorithm tag "Ed".
std::optional<std::string> update_pubkey_problem(std::string_view pubkey);

// {"endpoints": [endpoint], "pubkey": pubkey, "windows": {"installMode": "passive"}}.
// Throws std::invalid_argument naming the problem when a value is unusable.
platform::OrderedJson updater_settings(std::string_view endpoint, std::string_view pubkey);

// The settings with the endpoint and key that the build was given.
platform::OrderedJson builtin_updater_settings();

}  // namespace corvastel::config
