#pragma once
// The notification-area icon with its menu, exported to the desktop's tray
// host over the session bus. Where the desktop has no tray host the icon is
// simply not shown; nothing else changes.
#include <memory>
#include <string>

#include "platform/desktop/menu.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace corvastel::platform {

struct TrayIconSettings {
  std::string id;
  // Shown by the tray host as the icon's title (its tooltip on most hosts).
  std::string tooltip;
  // The menu entry that the desktop's secondary activation of the icon (a
  // middle click) chooses; the tray protocol knows no double click. Empty
  // for none.
  std::string secondary_activation_entry;
};

class TrayIcon {
 public:
  // Main thread. Answers null and sets `error` when the icon cannot be made.
  static std::unique_ptr<TrayIcon> build(const TrayIconSettings& settings,
                                         std::unique_ptr<Menu> menu, GdkPixbuf* image,
                                         std::string* error = nullptr);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

 private:
  struct Parts;
  explicit TrayIcon(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace corvastel::platform
