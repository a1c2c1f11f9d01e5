// What the tray's entries do, on a real application with the entries faked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/tray.h"
#include "platform/runtime/app.h"
#include "support/desk_app_test.h"
#include "support/event_listener.h"
#include "support/fake_menu_item.h"
#include "support/test_app.h"

namespace corvastel::app {
namespace {

using testing::FakeTray;

using TrayMenuEvent = testing::DeskAppTest;

TEST_F(TrayMenuEvent, WindowsIconsTogglesFlagAndMarkWhateverTheClickDid) {
  AppState& state = app_state(*app_);
  FakeTray tray;
  tray.store_in(state);
  // The first run: icons hidden, so the entry starts unchecked.
  ASSERT_TRUE(state.icons_hidden());
  ASSERT_EQ(tray.windows_icons->set_checked(false), std::nullopt);
  testing::EventListener listener(*app_, "desk-0", "windows-icons-hidden");
  ASSERT_TRUE(listener.listening());

  struct Step {
    bool mark_after_click;  // what the menu itself did to the mark
    bool hidden;            // the flag afterwards
  };
  // The click toggles the mark before the handler runs; a mark that the
  // click left wrong is set right all the same.
  for (const auto& step : {Step{true, false}, Step{false, true}, Step{false, false}}) {
    ASSERT_EQ(tray.windows_icons->set_checked(step.mark_after_click), std::nullopt);
    tray.log->calls.clear();
    const size_t events_before = listener.payloads().size();

    on_tray_menu_event(*app_, "windows_icons");

    EXPECT_EQ(state.icons_hidden(), step.hidden);
    EXPECT_EQ(tray.log->calls, std::vector<std::string>{std::string("windows_icons checked ") +
                                                        (step.hidden ? "false" : "true")});
    EXPECT_EQ(tray.windows_icons->checked(), !step.hidden);
    ASSERT_TRUE(testing::pump_until([&] { return listener.payloads().size() > events_before; }));
    EXPECT_EQ(listener.payloads().back(), step.hidden);
  }
}

TEST_F(TrayMenuEvent, SettingsOpensOneSettingsWindow) {
  on_tray_menu_event(*app_, "settings");
  ASSERT_TRUE(app_->windows().exists("settings"));
  platform::Window* first = app_->windows().get("settings");
  on_tray_menu_event(*app_, "settings");
  EXPECT_EQ(app_->windows().get("settings"), first) << "a second window was made";
  EXPECT_EQ(app_->windows().labels(), (std::vector<std::string>{"desk-0", "settings"}));
}

TEST_F(TrayMenuEvent, OtherIdsDoNothing) {
  FakeTray tray;
  tray.store_in(app_state(*app_));
  for (const char* id : {"", "Settings", "quit ", "windows-icons", "main"}) {
    on_tray_menu_event(*app_, id);
  }
  EXPECT_TRUE(tray.log->calls.empty());
  EXPECT_TRUE(app_state(*app_).icons_hidden());
  EXPECT_EQ(app_->windows().labels(), std::vector<std::string>{"desk-0"});
}

TEST_F(TrayMenuEvent, QuitAsksTheLoopToEndWithCodeZero) {
  std::vector<std::optional<int>> requested;
  on_tray_menu_event(*app_, "quit");
  const int code = app_->run([&](platform::App&, platform::RunEvent& event) {
    if (event.kind == platform::RunEventKind::ExitRequested)
      requested.push_back(event.exit_request->code);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(requested, std::vector<std::optional<int>>{0});
}

}  // namespace
}  // namespace corvastel::app
