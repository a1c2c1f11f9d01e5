/*
 * Compares an address with an origin by prefix, then by the character that follows.
 */
#include "platform/runtime/origin.h"

namespace corvastel::platform {

bool is_on_origin(std::string_view address, std::string_view origin) {
  if (origin.empty() || !address.starts_with(origin)) return false;
  const std::string_view rest = address.substr(origin.size());
  // Without this check an origin on port 80 would also match port 8080.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace corvastel::platform
