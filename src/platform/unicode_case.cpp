/*
 * Lowercases text by GLib's Unicode rules once display_text has prepared it; a null result from
 * GLib becomes an empty string.
 */
#include "platform/unicode_case.h"

#include <glib.h>

#include "platform/gobject_ptr.h"
#include "platform/os_name.h"

namespace corvastel_lib::platform {

std::string unicode_lower(std::string_view text) {
  const std::string valid = display_text(text);
  GCharPtr lower(g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size())));
  return lower ? std::string(lower.get()) : std::string();
}

}  // namespace corvastel_lib::platform
