#pragma once
// A menu item that the host keeps a handle on after its menu is built (the
// tray's entries), so it can relabel it or change its check mark later.
#include <optional>
#include <string>

namespace corvastel::platform {

class MenuItem {
 public:
  virtual ~MenuItem() = default;

  // The item's id, e.g. "quit".
  virtual std::string id() const = 0;
  // Each answers an error text when the change could not be made; the item
  // then keeps what it had. Main thread only.
  virtual std::optional<std::string> set_text(std::string text) = 0;
  virtual std::optional<std::string> set_checked(bool checked) = 0;
};

}  // namespace corvastel::platform
