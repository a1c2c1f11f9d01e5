// The settings window: made once with its size and limits, then only shown
// again; reachable from the runtime's workers as well as the main thread.
#include "app/settings_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <string>

#include "app/second_instance.h"
#include "platform/runtime/app.h"
#include "support/test_app.h"

namespace corvastel::app {
namespace {

// Each test gets a fresh app, since gtest builds a new fixture object per test, so the window
// named "settings" starts out absent. A skip in SetUp keeps the test body from running, which is
// why the bodies use app_ without checking it.
class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no display: " << error;
  }

  std::unique_ptr<platform::App> app_;
};

TEST_F(SettingsWindow, IsMadeWithItsTitleSizeAndLimits) {
  open_settings_window(*app_);
  platform::Window* window = app_->windows().get("settings");
  ASSERT_NE(window, nullptr);
  GtkWindow* gtk = window->gtk();
  EXPECT_STREQ(gtk_window_get_title(gtk), "Corvastel");
  EXPECT_TRUE(gtk_window_get_resizable(gtk));
  EXPECT_TRUE(gtk_window_get_decorated(gtk));
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(gtk));
  int width = 0, height = 0;
  gtk_window_get_default_size(gtk, &width, &height);
  EXPECT_EQ(width, 820);
  EXPECT_EQ(height, 600);

  // The window cannot be made smaller than its minimum.
  gtk_window_resize(gtk, 100, 100);
  // The resize takes effect only as the main loop handles the window's events, so the test pumps
  // until the width has left its starting 820. The lambda leaves the last size read in width and
  // height: the request for 100 by 100 ends at 640 by 460.
  ASSERT_TRUE(testing::pump_until([&] {
    gtk_window_get_size(gtk, &width, &height);
    return gtk_widget_get_mapped(GTK_WIDGET(gtk)) && width < 820;
  }));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 460);
}

TEST_F(SettingsWindow, ASecondRequestShowsTheSameWindow) {
  open_settings_window(*app_);
  platform::Window* first = app_->windows().get("settings");
  ASSERT_NE(first, nullptr);
  // Hidden first, so that being visible at the end can only come from the second request.
  gtk_widget_hide(GTK_WIDGET(first->gtk()));

  on_second_instance(*app_, {"corvastel", "--anything"}, "/tmp");

  EXPECT_EQ(app_->windows().get("settings"), first);
  EXPECT_EQ(app_->windows().labels(), std::vector<std::string>{"settings"});
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(first->gtk())));
}

TEST_F(SettingsWindow, FromAWorkerTheWindowIsMadeOnTheMainThread) {
  std::atomic<bool> done{false};
  // The main thread has to keep pumping while the worker runs, because the window is made there
  // and the worker waits for it. The flag is set after the call returns, so once it is seen the
  // window must exist.
  app_->runtime().spawn([&] {
    open_settings_window(*app_);
    done = true;
  });
  ASSERT_TRUE(testing::pump_until([&] { return done.load(); }));
  EXPECT_TRUE(app_->windows().exists("settings"));
}

}  // namespace
}  // namespace corvastel::app
