/*
 * Reads the colour scheme, the accent and the power profile by synchronous D-Bus calls and keeps
 * no state of its own between them. Each public function first looks for a sign of its bus, then
 * connects and sends its queries through call, which turns a failure into a null value; small
 * converters check the type before they read. The portal's colour scheme wins over GTK's settings
 * file, which is read only when the portal gave no preference.
 */
#include "platform/desktop/desktop_settings.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

// Every call is bounded and never starts a missing service: a desktop
// without a portal or a power daemon answers at once.
constexpr int kCallTimeoutMs = 1000;

struct VariantUnref {
  void operator()(GVariant* v) const noexcept { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The session bus only when one is there: GLib would otherwise launch one.
bool session_bus_present() {
  // A non-empty address counts as present without being tried; otherwise the usual socket in the
  // runtime folder must exist.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool system_bus_present() {
  if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address) {
    return true;
  }
  std::error_code ec;
  return std::filesystem::exists("/run/dbus/system_bus_socket", ec) ||
         std::filesystem::exists("/var/run/dbus/system_bus_socket", ec);
}

GObjectPtr<GDBusConnection> bus(GBusType type) {
  GError* raw = nullptr;
  // GLib hands out one shared connection per bus type, so the returned pointer drops only our
  // reference to it. The error is taken just to be freed.
  GDBusConnection* connection = g_bus_get_sync(type, nullptr, &raw);
  std::unique_ptr<GError, GErrorDeleter> error(raw);
  return GObjectPtr<GDBusConnection>(connection);
}

// The answer of one method call, unwrapped from its tuple and from any
// variant boxes; nothing on any error.
VariantPtr call(GDBusConnection* connection, const char* name, const char* path,
                const char* interface, const char* method, GVariant* parameters) {
  GError* raw = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(connection, name, path, interface, method, parameters, nullptr,
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &raw);
  std::unique_ptr<GError, GErrorDeleter> error(raw);
  if (!reply) return nullptr;
  VariantPtr tuple(reply);
  // Child 0 may only be read from a tuple that has one; a method without results answers with an
  // empty tuple.
  if (!g_variant_is_of_type(reply, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(reply) < 1) {
    return nullptr;
  }
  VariantPtr value(g_variant_get_child_value(reply, 0));
  // A reply "(v)" holding the uint32 1 gives the variant box first and the bare uint32 after one
  // round. The inner value carries its own reference, so reset may drop the box.
  while (value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT)) {
    value.reset(g_variant_get_variant(value.get()));
  }
  return value;
}

VariantPtr portal_setting(GDBusConnection* connection, const char* key) {
  return call(connection, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
              "org.freedesktop.portal.Settings", "ReadOne",
              g_variant_new("(ss)", "org.freedesktop.appearance", key));
}

std::optional<std::array<double, 3>> accent_of(GVariant* value) {
  // The type check must come first: g_variant_get with a format that does not fit the value is a
  // programming error in GLib.
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE("(ddd)"))) return std::nullopt;
  std::array<double, 3> rgb{};
  g_variant_get(value, "(ddd)", &rgb[0], &rgb[1], &rgb[2]);
  for (double c : rgb) {
    // The portal marks an unset accent with values outside 0..1.
    if (!(c >= 0.0 && c <= 1.0)) return std::nullopt;
  }
  return rgb;
}

// 0: no preference, 1: dark, 2: light.
std::optional<bool> light_of(GVariant* value) {
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) return std::nullopt;
  const uint32_t scheme = g_variant_get_uint32(value);
  if (scheme == 1) return false;
  if (scheme == 2) return true;
  // Zero and unknown values leave the choice to the GTK settings file in desktop_appearance.
  return std::nullopt;
}

// GTK's own preference, as its settings file keeps it.
std::optional<bool> gtk_light_preference() {
  const std::filesystem::path file =
      std::filesystem::path(g_get_user_config_dir()) / "gtk-3.0" / "settings.ini";
  GKeyFile* raw = g_key_file_new();
  struct KeyFileFree {
    void operator()(GKeyFile* k) const noexcept { g_key_file_free(k); }
  };
  std::unique_ptr<GKeyFile, KeyFileFree> keys(raw);
  if (!g_key_file_load_from_file(raw, file.c_str(), G_KEY_FILE_NONE, nullptr)) return std::nullopt;
  GError* error_raw = nullptr;
  const gboolean dark =
      g_key_file_get_boolean(raw, "Settings", "gtk-application-prefer-dark-theme", &error_raw);
  std::unique_ptr<GError, GErrorDeleter> error(error_raw);
  // A missing or malformed key reads as FALSE with an error set; without this check it would count
  // as a preference for light.
  if (error) return std::nullopt;
  return !dark;
}

std::optional<std::string> profile_of(GDBusConnection* connection, const char* name,
                                      const char* path) {
  // Both services name their interface like their bus name, so `name` serves as the destination
  // and as the first argument of "Get".
  VariantPtr value = call(connection, name, path, "org.freedesktop.DBus.Properties", "Get",
                          g_variant_new("(ss)", name, "ActiveProfile"));
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) return std::nullopt;
  return std::string(g_variant_get_string(value.get(), nullptr));
}

}  // namespace

Appearance desktop_appearance() {
  Appearance out;
  if (session_bus_present()) {
    if (auto connection = bus(G_BUS_TYPE_SESSION)) {
      // The temporary from portal_setting lives until the end of the statement, so the raw pointer
      // stays valid during the conversion.
      out.accent = accent_of(portal_setting(connection.get(), "accent-color").get());
      out.light = light_of(portal_setting(connection.get(), "color-scheme").get());
    }
  }
  if (!out.light) out.light = gtk_light_preference();
  return out;
}

bool power_saver_active() {
  if (!system_bus_present()) return false;
  auto connection = bus(G_BUS_TYPE_SYSTEM);
  if (!connection) return false;
  auto profile = profile_of(connection.get(), "org.freedesktop.UPower.PowerProfiles",
                            "/org/freedesktop/UPower/PowerProfiles");
  // The second name is tried only when the first gave no string. A first answer of "balanced" is
  // final and yields false.
  if (!profile) {
    profile = profile_of(connection.get(), "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles");
  }
  return profile == "power-saver";
}

}  // namespace corvastel::platform
