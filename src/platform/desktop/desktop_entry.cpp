/*
 * Reads a launcher's localised name with GLib's key file parser, and lists the language names that
 * GLib derives from the environment.
 */
#include "platform/desktop/desktop_entry.h"

#include <glib.h>

#include <memory>

namespace corvastel::platform {
namespace {

struct KeyFileUnref {
  void operator()(GKeyFile* file) const noexcept { g_key_file_unref(file); }
};

}  // namespace

std::optional<std::string> desktop_entry_name(std::string_view contents) {
  std::unique_ptr<GKeyFile, KeyFileUnref> file(g_key_file_new());
  if (!g_key_file_load_from_data(file.get(), contents.data(), contents.size(), G_KEY_FILE_NONE,
                                 nullptr))
    return std::nullopt;
  gchar* name = g_key_file_get_locale_string(file.get(), G_KEY_FILE_DESKTOP_GROUP,
                                             G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr);
  if (!name) return std::nullopt;
  // The string from GLib is ours to free: it is copied and freed before the empty check, so both
  // returns below leave nothing behind.
  std::string out(name);
  g_free(name);
  if (out.empty()) return std::nullopt;
  return out;
}

std::vector<std::string> user_language_names() {
  std::vector<std::string> out;
  // GLib owns this null-terminated list, so the names are copied.
  for (const gchar* const* name = g_get_language_names(); *name; ++name) out.emplace_back(*name);
  return out;
}

}  // namespace corvastel::platform
