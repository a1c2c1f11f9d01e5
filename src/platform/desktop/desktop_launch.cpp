#include "platform/desktop/desktop_launch.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

constexpr int kBusTimeoutMs = 5000;

bool call_file_manager(const char* method, const std::string& uri) {
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus) return false;
  const char* uris[] = {uri.c_str(), nullptr};
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", method, g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  g_variant_unref(reply);
  return true;
}

}  // namespace

bool launch_default(const std::string& uri) {
  if (uri.empty()) return false;
  return g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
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
    if (!g_app_info_should_show(app) || !g_app_info_get_id(app)) continue;
    out.push_back({g_app_info_get_id(app), g_app_info_get_display_name(app)});
  }
  g_list_free_full(apps, g_object_unref);
  return out;
}

bool launch_application(const std::string& app_id, const std::string& uri) {
  GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(app_id.c_str()));
  if (!app || uri.empty()) return false;
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  return g_app_info_launch_uris(G_APP_INFO(app.get()), &uris, nullptr, nullptr);
}

bool show_item_properties(const std::string& uri) {
  return call_file_manager("ShowItemProperties", uri);
}

bool show_folder(const std::string& uri) { return call_file_manager("ShowFolders", uri); }

}  // namespace corvastel::platform
