/*
 * Starts desktop programs through GIO and asks the file manager over D-Bus. The three launch
 * functions find an application first, by address, by entry file or by id, and then share
 * launch_in, which decides the working folder; an address for which no handler is found goes to
 * GLib's own launch instead. applications_for supplies ids that launch_application can look up.
 * GLib is given no place to report errors, so callers learn only true or false.
 */
#include "platform/desktop/desktop_launch.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include "platform/desktop/launch_context.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

constexpr int kBusTimeoutMs = 5000;

bool call_file_manager(const char* method, const std::string& uri) {
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus) return false;
  const char* uris[] = {uri.c_str(), nullptr};
  // The call consumes the floating parameters, so only the reply needs an unref. It waits on the
  // calling thread, at most the timeout, and its flags let the bus start a file manager that is
  // not yet running.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", method, g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

// Runs in the child between fork and exec, after GLib has changed to the
// entry's own folder: so only an entry without a "Path" gets `folder`.
// chdir is safe to call there.
void enter_folder(gpointer folder) {
  if (folder) static_cast<void>(::chdir(static_cast<const char*>(folder)));
}

bool launch_in(GAppInfo* app, GList* uris, const std::string& folder) {
  const auto context = launch_context_as_given();
  // Only desktop entries have a "Path" key and a child setup hook; any other kind of GAppInfo
  // starts without `folder`.
  if (!G_IS_DESKTOP_APP_INFO(app)) return g_app_info_launch_uris(app, uris, context.get(), nullptr);
  GCharPtr own_folder(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(app), "Path"));
  // Keeping means a null user pointer, on which enter_folder does nothing. With folder "/a" and an
  // entry whose Path is "/b", the child stays in "/b"; without a Path it moves to "/a".
  const bool keep = folder.empty() || (own_folder && *own_folder);
  return g_desktop_app_info_launch_uris_as_manager(
      G_DESKTOP_APP_INFO(app), uris, context.get(), G_SPAWN_SEARCH_PATH, enter_folder,
      keep ? nullptr : const_cast<char*>(folder.c_str()), nullptr, nullptr, nullptr);
}

}  // namespace

bool launch_default(const std::string& uri, const std::string& folder) {
  if (uri.empty()) return false;
  GObjectPtr<GFile> file(g_file_new_for_uri(uri.c_str()));
  GObjectPtr<GAppInfo> app(g_file_query_default_handler(file.get(), nullptr, nullptr));
  if (!app)
    return g_app_info_launch_default_for_uri(uri.c_str(), launch_context_as_given().get(), nullptr);
  // A one-node list on the stack is enough, as the launch only reads it during the call; it must
  // not go to g_list_free.
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  return launch_in(app.get(), &uris, folder);
}

bool launch_desktop_entry(const std::string& path, const std::string& folder) {
  GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new_from_filename(path.c_str()));
  if (!app) return false;
  return launch_in(G_APP_INFO(app.get()), nullptr, folder);
}

std::vector<AppChoice> applications_for(const std::string& path) {
  std::vector<AppChoice> out;
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  const char* type = info ? g_file_info_get_content_type(info.get()) : nullptr;
  if (!type) return out;
  GList* apps = g_app_info_get_all_for_type(type);
  for (GList* at = apps; at; at = at->next) {
    auto* app = static_cast<GAppInfo*>(at->data);
    // An entry without an id is left out, since launch_application could not look it up again.
    if (!g_app_info_should_show(app) || !g_app_info_get_id(app)) continue;
    out.push_back({g_app_info_get_id(app), g_app_info_get_display_name(app)});
  }
  g_list_free_full(apps, g_object_unref);
  return out;
}

bool launch_application(const std::string& app_id, const std::string& uri,
                        const std::string& folder) {
  GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(app_id.c_str()));
  if (!app || uri.empty()) return false;
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  return launch_in(G_APP_INFO(app.get()), &uris, folder);
}

bool show_item_properties(const std::string& uri) {
  return call_file_manager("ShowItemProperties", uri);
}

bool show_folder(const std::string& uri) { return call_file_manager("ShowFolders", uri); }

}  // namespace corvastel::platform
