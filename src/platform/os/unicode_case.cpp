/*
 * Lower-cases text by one of two paths: pure ASCII is changed byte by byte, anything else is made
 * valid UTF-8 and handed to GLib.
 */
#include "platform/os/unicode_case.h"

#include <glib.h>

#include <algorithm>

#include "platform/os/os_name.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

std::string unicode_lower(std::string_view text) {
  // Most names are ASCII, whose lower case needs no tables.
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  // g_utf8_strdown expects valid UTF-8, so stray bytes are replaced first.
  const std::string valid = display_text(text);
  GCharPtr lower(g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size())));
  return lower ? std::string(lower.get()) : std::string();
}

}  // namespace corvastel::platform
