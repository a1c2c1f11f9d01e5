// Test builds: a test may point the update service at a server of its own on
// the loopback address, with a key it made, and lower the size limit.
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "app/update_source.h"

namespace corvastel::app {

platform::UpdateSource update_source(const platform::Context& context) {
  platform::UpdateSource source = builtin_update_source(context);
  if (const char* endpoint = std::getenv("CORVASTEL_TEST_UPDATE_ENDPOINT")) {
    source.endpoint = endpoint;
    source.allow_loopback_http = true;
  }
  if (const char* pubkey = std::getenv("CORVASTEL_TEST_UPDATE_PUBKEY")) source.pubkey = pubkey;
  if (const char* limit = std::getenv("CORVASTEL_TEST_UPDATE_MAX_BYTES")) {
    const std::string_view text(limit);
    uint64_t bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (error == std::errc() && end == text.data() + text.size()) source.max_package_bytes = bytes;
  }
  return source;
}

}  // namespace corvastel::app
