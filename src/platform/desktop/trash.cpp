/*
 * Asks GIO for the display name of the trash root and waits for the answer; a failed query or an
 * empty name gives nothing.
 */
#include "platform/desktop/trash.h"

#include <gio/gio.h>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

std::optional<std::string> trash_display_name() {
  auto trash = adopt(g_file_new_for_uri("trash:///"));
  auto info = adopt(g_file_query_info(trash.get(), G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                                      G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return std::nullopt;
  const char* name = g_file_info_get_display_name(info.get());
  if (!name || !*name) return std::nullopt;
  return std::string(name);
}

}  // namespace corvastel::platform
