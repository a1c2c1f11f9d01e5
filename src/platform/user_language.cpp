/*
 * Compares the first of GLib's preferred message languages with "sv"; later entries do not count.
 */
#include "platform/user_language.h"

#include <glib.h>

#include <string_view>

namespace corvastel_lib::platform {

bool user_reads_swedish() {
  const gchar* const* names = g_get_language_names();
  if (!names || !names[0]) return false;
  const std::string_view first = names[0];
  // "sv_SE.UTF-8" is cut at "_" to "sv"; a name without a separator is compared whole.
  return first.substr(0, first.find_first_of("_.@")) == "sv";
}

}  // namespace corvastel_lib::platform
