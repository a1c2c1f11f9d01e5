// Test builds: a test may point the update service at a server of its own on
// the loopback address, with a key it made, and lower the size limit and the
// download's deadline.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/update_source.h"

namespace corvastel::app {
namespace {

// A whole decimal number from the environment, or nothing.
std::optional<uint64_t> number_from(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  const std::string_view text(value);
  uint64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

platform::UpdateSource update_source(const platform::Context& context) {
  platform::UpdateSource source = builtin_update_source(context);
  if (const char* endpoint = std::getenv("CORVASTEL_TEST_UPDATE_ENDPOINT")) {
    source.endpoint = endpoint;
    source.allow_loopback_http = true;
  }
  if (const char* pubkey = std::getenv("CORVASTEL_TEST_UPDATE_PUBKEY")) source.pubkey = pubkey;
  if (auto bytes = number_from("CORVASTEL_TEST_UPDATE_MAX_BYTES"))
    source.max_package_bytes = *bytes;
  if (auto ms = number_from("CORVASTEL_TEST_UPDATE_DEADLINE_MS"))
    source.download_deadline = std::chrono::milliseconds(*ms);
  return source;
}

}  // namespace corvastel::app
