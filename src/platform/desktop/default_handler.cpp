/*
 * Launches synchronously through GLib's default-handler lookup; an empty optional means success,
 * and a failure without a GError still yields a fixed text.
 */
#include "platform/desktop/default_handler.h"

#include <gio/gio.h>

#include "platform/desktop/launch_context.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

std::optional<std::string> open_with_default_handler(const std::string& address) {
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), launch_context_as_given().get(), &raw))
    return std::nullopt;
  GErrorPtr error(raw);
  return error ? error->message : "the address cannot be opened";
}

}  // namespace corvastel::platform
