#include "platform/desktop/item_image.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/desktop/picture_decode.h"
#include "platform/os/unique_fd.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/main_thread.h"

namespace corvastel::platform {
namespace {

struct IconInfoDeleter {
  void operator()(GtkIconInfo* i) const noexcept { g_object_unref(i); }
};

// GTK's default theme belongs to the main thread; every other thread looks
// icons up in one of its own.
GtkIconTheme* thread_icon_theme(const std::string& name) {
  if (on_main_thread()) return gtk_icon_theme_get_default();
  thread_local GObjectPtr<GtkIconTheme> theme;
  if (!theme) {
    theme.reset(gtk_icon_theme_new());
    if (!name.empty()) gtk_icon_theme_set_custom_theme(theme.get(), name.c_str());
  }
  return theme.get();
}

GObjectPtr<GdkPixbuf> load_icon(GIcon* icon, int size, const std::string& theme) {
  if (!icon) return nullptr;
  std::unique_ptr<GtkIconInfo, IconInfoDeleter> info(gtk_icon_theme_lookup_by_gicon(
      thread_icon_theme(theme), icon, size, GTK_ICON_LOOKUP_FORCE_SIZE));
  if (!info) return nullptr;
  return adopt(gtk_icon_info_load_icon(info.get(), nullptr));
}

// Whether the file begins as a picture of a raster format whose decoder
// learns the size from a short header, so that the budget is checked before
// anything big is made: PNG, JPEG, GIF, BMP and WebP. Every other picture
// (SVG above all: filters and huge documents cost what no pixel count
// bounds; its size is known only once the whole document is read) is never
// decoded in this process.
bool bounded_raster(const char* file) {
  unsigned char head[12] = {};
  UniqueFd fd(::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (::read(fd.get(), head, sizeof head) != static_cast<ssize_t>(sizeof head)) return false;
  const auto starts = [&](std::string_view magic, size_t at = 0) {
    return std::memcmp(head + at, magic.data(), magic.size()) == 0;
  };
  return starts("\x89PNG\r\n\x1a\n") || starts("\xff\xd8\xff") || starts("GIF87a") ||
         starts("GIF89a") || starts("BM") || (starts("RIFF") && starts("WEBP", 8));
}

// A picture decoded here: only a bounded raster one, and never on the main
// thread, which never waits for a picture.
GObjectPtr<GdkPixbuf> load_picture(const char* file, int size) {
  if (on_main_thread() || !bounded_raster(file)) return nullptr;
  return decode_picture(file, size);
}

bool is_picture(GFileInfo* info) {
  const char* type = g_file_info_get_content_type(info);
  return type && g_content_type_is_mime_type(type, "image/*");
}

GObjectPtr<GdkPixbuf> thumbnail(const std::string& path, GFileInfo* info, int size) {
  if (is_picture(info)) {
    if (auto picture = load_picture(path.c_str(), size)) return picture;
  }
  if (const char* cached =
          g_file_info_get_attribute_byte_string(info, G_FILE_ATTRIBUTE_THUMBNAIL_PATH)) {
    if (auto picture = load_picture(cached, size)) return picture;
  }
  return nullptr;
}

}  // namespace

std::string icon_theme_name() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return {};
  gchar* value = nullptr;
  g_object_get(settings, "gtk-icon-theme-name", &value, nullptr);
  GCharPtr owned(value);
  return value ? value : "";
}

std::optional<PremultipliedImage> file_image(const std::string& path, int size, bool icon_only,
                                             const std::string& theme) {
  if (path.empty()) return std::nullopt;
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GObjectPtr<GFileInfo> info(g_file_query_info(file.get(),
                                               G_FILE_ATTRIBUTE_STANDARD_ICON
                                               "," G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE
                                               "," G_FILE_ATTRIBUTE_THUMBNAIL_PATH,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return std::nullopt;
  GObjectPtr<GdkPixbuf> pixbuf;
  if (!icon_only) pixbuf = thumbnail(path, info.get(), size);
  if (!pixbuf) pixbuf = load_icon(g_file_info_get_icon(info.get()), size, theme);
  return premultiplied(pixbuf.get());
}

bool picture_drawn_apart(const std::string& path) {
  if (path.empty()) return false;
  GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GObjectPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  return info && is_picture(info.get()) && !bounded_raster(path.c_str());
}

std::optional<PremultipliedImage> theme_icon_image(const std::string& icon_name, int size,
                                                   const std::string& theme) {
  GObjectPtr<GIcon> icon(g_themed_icon_new(icon_name.c_str()));
  auto pixbuf = load_icon(icon.get(), size, theme);
  return premultiplied(pixbuf.get());
}

std::optional<std::string> encode_png(std::span<const uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
    return std::nullopt;
  GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
      rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4, nullptr, nullptr));
  if (!pixbuf) return std::nullopt;
  gchar* buffer = nullptr;
  gsize length = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &length, "png", nullptr, nullptr))
    return std::nullopt;
  GCharPtr owned(buffer);
  return std::string(buffer, length);
}

}  // namespace corvastel::platform
