#include "config/updater_settings.h"

#include <stdexcept>
#include <vector>

#include "config/base64.h"
#include "platform/runtime/address.h"

namespace corvastel::config {

namespace {

constexpr std::string_view kManifestName = "/latest.json";
constexpr std::string_view kCommentPrefix = "untrusted comment:";
constexpr size_t kKeyBytes = 42;  // "Ed", an 8-byte key id, a 32-byte Ed25519 key

// A minisign file's lines; one final line break is allowed, and a line may
// end in "\r" when the file was written with CRLF.
std::vector<std::string_view> lines_of(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::optional<std::string> update_endpoint_problem(std::string_view endpoint) {
  const std::string text(endpoint);
  if (text.find('\0') != std::string::npos) return "the update endpoint contains a NUL byte";
  const auto address = platform::parse_address(text);
  if (!address) return "the update endpoint \"" + text + "\" is not an address";
  if (address->scheme != "https")
    return "the update endpoint \"" + text + "\" is not an https:// address";
  if (address->host.empty()) return "the update endpoint \"" + text + "\" has no host";
  if (!std::string_view(address->path).ends_with(kManifestName)) {
    return "the update endpoint \"" + text + "\" does not name the manifest " +
           std::string(kManifestName.substr(1));
  }
  return std::nullopt;
}

std::optional<std::string> update_pubkey_problem(std::string_view pubkey) {
  const auto file = decode_base64(pubkey);
  if (!file) return "the update public key is not Base64 text";
  const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  const auto lines = lines_of(text);
  if (lines.size() != 2) return "the update public key is not a two-line minisign key file";
  if (!lines[0].starts_with(kCommentPrefix)) {
    return "the update public key's first line is not an untrusted comment";
  }
  const auto key = decode_base64(lines[1]);
  if (!key || key->size() != kKeyBytes) {
    return "the update public key's key line is not the Base64 of " + std::to_string(kKeyBytes) +
           " bytes";
  }
  if ((*key)[0] != 'E' || (*key)[1] != 'd') {
    return "the update public key is not an Ed25519 minisign key";
  }
  return std::nullopt;
}

platform::OrderedJson updater_settings(std::string_view endpoint, std::string_view pubkey) {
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
