/*
 * Puts an icon with a menu in the desktop's tray through an app indicator. TrayIcon::build checks
 * its input, has ImageFolder write the picture to disk, points the indicator at that folder and
 * activates it last. The finished icon keeps menu, image folder and indicator together in Parts,
 * whose destructor lets go of the indicator first. A failure on the way returns null, and the
 * owners of what was already made clean it up.
 */
#include "platform/desktop/tray.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cerrno>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

// The tray host finds the image by name in a folder we name to it, so the
// image is written as a file for as long as the icon lives.
constexpr const char* kImageName = "corvastel-tray";

// A private folder in the user's runtime folder, removed with its image.
class ImageFolder {
 public:
  // `error` must not be null here; build passes a string of its own, as its caller may give none.
  static std::unique_ptr<ImageFolder> write(GdkPixbuf* image, std::string* error) {
    std::string path = std::string(g_get_user_runtime_dir()) + "/corvastel-tray-XXXXXX";
    // Replaces the XXXXXX inside `path` itself, so the folder's real name is known only after this
    // call.
    if (!g_mkdtemp_full(path.data(), 0700)) {
      *error = "the tray image folder cannot be made: " + std::string(g_strerror(errno));
      return nullptr;
    }
    // Owned from here on, so that a failed save below removes the folder through the destructor.
    auto folder = std::unique_ptr<ImageFolder>(new ImageFolder(path));
    GError* raw = nullptr;
    if (!gdk_pixbuf_save(image, folder->file().c_str(), "png", &raw, nullptr)) {
      GErrorPtr failure(raw);
      *error = "the tray image cannot be written: " +
               std::string(failure ? failure->message : "unknown error");
      return nullptr;
    }
    return folder;
  }
  ~ImageFolder() {
    // The file goes first, because rmdir removes only an empty folder.
    g_remove(file().c_str());
    g_rmdir(path_.c_str());
  }

  const std::string& path() const { return path_; }

 private:
  explicit ImageFolder(std::string path) : path_(std::move(path)) {}
  std::string file() const { return path_ + "/" + kImageName + ".png"; }

  std::string path_;
};

}  // namespace

struct TrayIcon::Parts {
  std::unique_ptr<Menu> menu;
  std::unique_ptr<ImageFolder> image;
  GObjectPtr<AppIndicator> indicator;

  ~Parts() {
    // Off the bus before the menu and the image go.
    if (indicator) app_indicator_set_status(indicator.get(), APP_INDICATOR_STATUS_PASSIVE);
    indicator.reset();
  }
};

std::unique_ptr<TrayIcon> TrayIcon::build(const TrayIconSettings& settings,
                                          std::unique_ptr<Menu> menu, GdkPixbuf* image,
                                          std::string* error) {
  std::string failure;
  auto fail = [&](std::string text) -> std::unique_ptr<TrayIcon> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  if (settings.id.empty()) return fail("a tray icon needs an id");
  if (!menu) return fail("a tray icon needs a menu");
  if (!image) return fail("a tray icon needs an image");

  auto parts = std::make_unique<Parts>();
  parts->image = ImageFolder::write(image, &failure);
  if (!parts->image) return fail(failure);
  parts->indicator.reset(app_indicator_new_with_path(settings.id.c_str(), kImageName,
                                                     APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                     parts->image->path().c_str()));
  if (!parts->indicator) return fail("the tray icon cannot be made");
  AppIndicator* indicator = parts->indicator.get();
  app_indicator_set_title(indicator, settings.tooltip.c_str());
  // `menu` still belongs to the parameter here. Should a later step fail, the local `parts` is
  // destroyed before the parameter, so the indicator is still released ahead of the menu.
  app_indicator_set_menu(indicator, GTK_MENU(menu->widget()));
  if (!settings.secondary_activation_entry.empty()) {
    GtkWidget* target = menu->item_widget(settings.secondary_activation_entry);
    if (!target) return fail("the tray menu has no entry " + settings.secondary_activation_entry);
    app_indicator_set_secondary_activate_target(indicator, target);
  }
  // Activated only once title, menu and target are set, so the icon does not appear half made.
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  parts->menu = std::move(menu);
  return std::unique_ptr<TrayIcon>(new TrayIcon(std::move(parts)));
}

TrayIcon::TrayIcon(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Defined here because Parts is incomplete in the header, where unique_ptr could not delete it.
TrayIcon::~TrayIcon() = default;

}  // namespace corvastel::platform
