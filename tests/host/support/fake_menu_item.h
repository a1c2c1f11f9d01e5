#pragma once
// A menu item that records what was done to it in a log shared by several
// items, so that tests see the order of changes across items. It can be told
// to fail its changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/desktop/menu_item.h"

namespace corvastel::testing {

struct MenuLog {
  std::vector<std::string> calls;  // "<id> text <text>" or "<id> checked <true|false>"
};

class FakeMenuItem final : public platform::MenuItem {
 public:
  FakeMenuItem(std::string id, std::string text, std::optional<bool> checked,
               std::shared_ptr<MenuLog> log)
      : id_(std::move(id)), text_(std::move(text)), checked_(checked), log_(std::move(log)) {}

  std::string id() const override { return id_; }

  std::optional<std::string> set_text(std::string text) override {
    log_->calls.push_back(id_ + " text " + text);
    if (failing) return "the menu refused the text";
    text_ = std::move(text);
    return std::nullopt;
  }

  std::optional<std::string> set_checked(bool checked) override {
    log_->calls.push_back(id_ + " checked " + (checked ? "true" : "false"));
    if (failing || !checked_) return "not a check item";
    checked_ = checked;
    return std::nullopt;
  }

  const std::string& text() const { return text_; }
  std::optional<bool> checked() const { return checked_; }
  bool failing = false;

 private:
  std::string id_;
  std::string text_;
  std::optional<bool> checked_;  // absent for a plain item
  std::shared_ptr<MenuLog> log_;
};

// The tray's three items, as the tray builds them (the check item checked),
// sharing one log.
struct FakeTray {
  FakeTray()
      : log(std::make_shared<MenuLog>()),
        windows_icons(std::make_shared<FakeMenuItem>("windows_icons", "old", true, log)),
        settings(std::make_shared<FakeMenuItem>("settings", "old", std::nullopt, log)),
        quit(std::make_shared<FakeMenuItem>("quit", "old", std::nullopt, log)) {}

  void store_in(app::AppState& state) {
    state.with_tray([&](std::optional<app::TrayItems>& tray) {
      tray = app::TrayItems{windows_icons, settings, quit};
    });
  }

  std::shared_ptr<MenuLog> log;
  std::shared_ptr<FakeMenuItem> windows_icons;
  std::shared_ptr<FakeMenuItem> settings;
  std::shared_ptr<FakeMenuItem> quit;
};

}  // namespace corvastel::testing
