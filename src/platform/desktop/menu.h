#pragma once
// Menus made for the application (the tray's): items whose handles the host
// keeps, separators, and the menu that holds them in order. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/menu_item.h"

typedef struct _GtkWidget GtkWidget;

namespace corvastel::platform {

struct MenuSeparator {};
using MenuEntry = std::variant<std::shared_ptr<MenuItem>, MenuSeparator>;

// Each answers null and sets `error` when the item cannot be made. No item has
// a keyboard accelerator.
std::shared_ptr<MenuItem> make_menu_item(const std::string& id, const std::string& text,
                                         bool enabled, std::string* error = nullptr);
std::shared_ptr<MenuItem> make_check_menu_item(const std::string& id, const std::string& text,
                                               bool enabled, bool checked,
                                               std::string* error = nullptr);

class Menu {
 public:
  // Told the id of each item the user chooses; a check item has toggled its
  // mark by then. Changes made through MenuItem are not reported.
  using Handler = std::function<void(const std::string& id)>;

  // A menu of `entries`, top to bottom. Its items must come from the
  // functions above and belong to no other menu.
  static std::unique_ptr<Menu> make(const std::vector<MenuEntry>& entries,
                                    std::string* error = nullptr);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  void set_handler(Handler handler);

  // The menu itself and one of its items' widgets, for the platform's tray.
  GtkWidget* widget() const;
  GtkWidget* item_widget(const std::string& id) const;

 private:
  struct Parts;
  explicit Menu(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace corvastel::platform
