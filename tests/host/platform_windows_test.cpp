// Windows by label, monitors and desk windows, on the real display.
#include <gtest/gtest.h>

#include "platform/monitors.h"
#include "shell/desk_windows.h"
#include "support/test_app.h"

namespace corvastel_lib {
namespace {

using platform::WindowSettings;

class PlatformWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no display: " << error;
  }

  static WindowSettings hidden(const std::string& label) {
    WindowSettings s;
    s.label = label;
    s.page = "/desk";
    s.visible = false;
    s.decorations = false;
    return s;
  }

  std::unique_ptr<platform::App> app_;
};

TEST_F(PlatformWindows, LabelIsFreeAgainWhenDestroyReturns) {
  auto& windows = app_->windows();
  ASSERT_NE(windows.build(hidden("desk-0")), nullptr);
  std::string error;
  EXPECT_EQ(windows.build(hidden("desk-0"), &error), nullptr);
  EXPECT_NE(error.find("desk-0"), std::string::npos);

  EXPECT_TRUE(windows.destroy("desk-0"));
  EXPECT_FALSE(windows.exists("desk-0"));
  EXPECT_FALSE(windows.destroy("desk-0"));
  EXPECT_NE(windows.build(hidden("desk-0")), nullptr);
  EXPECT_EQ(windows.labels(), std::vector<std::string>{"desk-0"});
}

TEST_F(PlatformWindows, PlacesInPhysicalPixelsOnTheMonitorItIsOn) {
  const auto monitors = platform::available_monitors();
  ASSERT_FALSE(monitors.empty());
  for (const auto& m : monitors) {
    EXPECT_GT(m.scale_factor, 0);
    EXPECT_GE(m.work_area.x, m.rect.x);
    EXPECT_LE(m.work_area.width, m.rect.width);
  }
  ASSERT_TRUE(platform::primary_monitor().has_value());

  platform::Window* window = app_->windows().build(hidden("settings"));
  ASSERT_NE(window, nullptr);
  const int scale = static_cast<int>(monitors[0].scale_factor);
  EXPECT_EQ(window->set_position(monitors[0].rect.x + 40 * scale, monitors[0].rect.y + 30 * scale),
            std::nullopt);
  EXPECT_EQ(window->set_size(320 * scale, 200 * scale), std::nullopt);
  EXPECT_TRUE(window->set_size(0, 10).has_value());
  EXPECT_EQ(window->show(), std::nullopt);

  int x = -1, y = -1, w = 0, h = 0;
  ASSERT_TRUE(testing::pump_until([&] {
    gtk_window_get_position(window->gtk(), &x, &y);
    gtk_window_get_size(window->gtk(), &w, &h);
    return gtk_widget_get_mapped(GTK_WIDGET(window->gtk())) && w == 320 && h == 200 &&
           x == monitors[0].rect.x / scale + 40;
  }));
  EXPECT_EQ(y, monitors[0].rect.y / scale + 30);
  const auto current = window->current_monitor();
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->rect.width, monitors[0].rect.width);
}

TEST_F(PlatformWindows, DeskWindowsAreMadeAnewOnePerMonitor) {
  auto& windows = app_->windows();
  ASSERT_NE(windows.build(hidden("desk-x")), nullptr);
  ASSERT_NE(windows.build(hidden("desk")), nullptr);
  ASSERT_NE(windows.build(hidden("settings")), nullptr);

  shell::create_desk_windows(*app_);
  shell::create_desk_windows(*app_);

  std::vector<std::string> expected{"desk"};
  const auto monitors = platform::available_monitors();
  for (size_t i = 0; i < monitors.size(); ++i) expected.push_back("desk-" + std::to_string(i));
  expected.push_back("settings");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(windows.labels(), expected);

  // Each covers its monitor's work area.
  platform::Window* desk = windows.get("desk-0");
  ASSERT_NE(desk, nullptr);
  int w = 0, h = 0;
  const int scale = static_cast<int>(monitors[0].scale_factor);
  ASSERT_TRUE(testing::pump_until([&] {
    gtk_window_get_size(desk->gtk(), &w, &h);
    return w == static_cast<int>(monitors[0].work_area.width) / scale;
  }));
  EXPECT_EQ(h, static_cast<int>(monitors[0].work_area.height) / scale);
}

}  // namespace
}  // namespace corvastel_lib
