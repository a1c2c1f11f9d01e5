/*
 * Splits an absolute address into its parts with GLib's URI parser.
 */
#include "platform/runtime/address.h"

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

std::optional<Address> parse_address(std::string_view text) {
  const std::string owned(text);
  // The parser stops at the first NUL, so it would judge such text by its front part alone.
  if (owned.find('\0') != std::string::npos) return std::nullopt;
  GUriPtr uri(g_uri_parse(owned.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!uri) return std::nullopt;
  const char* host = g_uri_get_host(uri.get());
  return Address{g_uri_get_scheme(uri.get()), host ? host : "", g_uri_get_path(uri.get())};
}

}  // namespace corvastel::platform
