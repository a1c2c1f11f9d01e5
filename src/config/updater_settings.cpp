/*
 * Checks the update endpoint and key and builds the updater's JSON from them. Each check returns
 * the text of the first problem it finds, or nothing, and updater_settings turns such a text into
 * an exception before it builds any JSON. The built-in values take the same path, so a bad one
 * throws when the settings are asked for.
 */
#include "config/updater_settings.h"

#include <stdexcept>
#include <variant>

#include "platform/runtime/address.h"
#include "platform/updater/minisign.h"

namespace corvastel::config {

namespace {

constexpr std::string_view kManifestName = "/latest.json";

}  // namespace

std::optional<std::string> update_endpoint_problem(std::string_view endpoint) {
  const std::string text(endpoint);
  // Tested first, and the text is left out of this message, while the later ones quote it.
  if (text.find('\0') != std::string::npos) return "the update endpoint contains a NUL byte";
  const auto address = platform::parse_address(text);
  if (!address) return "the update endpoint \"" + text + "\" is not an address";
  if (address->scheme != "https")
    return "the update endpoint \"" + text + "\" is not an https:// address";
  if (address->host.empty()) return "the update endpoint \"" + text + "\" has no host";
  // The slash belongs to the suffix: "/stable/latest.json" passes, "/old-latest.json" does not.
  if (!std::string_view(address->path).ends_with(kManifestName)) {
    return "the update endpoint \"" + text + "\" does not name the manifest " +
           std::string(kManifestName.substr(1));
  }
  return std::nullopt;
}

std::optional<std::string> update_pubkey_problem(std::string_view pubkey) {
  // The same reading the update service checks packages with.
  auto key = platform::parse_minisign_key_base64(pubkey);
  // The parsed key is dropped; the settings carry the Base64 text as given.
  if (auto* problem = std::get_if<std::string>(&key)) return "the update key: " + *problem;
  return std::nullopt;
}

platform::OrderedJson updater_settings(std::string_view endpoint, std::string_view pubkey) {
  // With both values bad, the exception names the endpoint's problem.
  if (auto problem = update_endpoint_problem(endpoint)) throw std::invalid_argument(*problem);
  if (auto problem = update_pubkey_problem(pubkey)) throw std::invalid_argument(*problem);
  platform::OrderedJson settings = platform::OrderedJson::object();
  settings["endpoints"] = platform::OrderedJson::array({std::string(endpoint)});
  settings["pubkey"] = std::string(pubkey);
  settings["windows"] = platform::OrderedJson{{"installMode", "passive"}};
  return settings;
}

platform::OrderedJson builtin_updater_settings() {
  return updater_settings(CORVASTEL_UPDATE_ENDPOINT, CORVASTEL_UPDATE_PUBKEY);
}

}  // namespace corvastel::config
