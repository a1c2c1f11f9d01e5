#pragma once
// For tests that drive a real window with the pointer and keyboard: the
// application, the display lock, the window "desk-0" at (40, 50), 400 x 300,
// a temporary folder, and xdotool run to its end while the loop turns.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "display_lock.h"
#include "platform/runtime/app.h"
#include "temp_dir.h"
#include "test_app.h"
#include "window_manager.h"
#include "x11_window.h"

namespace corvastel::testing {

class WindowUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no application without a display: " << error;
    if (::access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    lock_ = std::make_unique<DisplayLock>();
    ASSERT_TRUE(lock_->held());
    before_built();
    window_ = app_->windows().build(
        {.label = "desk-0", .page = "/desk", .visible = false, .decorations = false});
    ASSERT_NE(window_, nullptr);
    window_->set_position(40, 50);
    window_->set_size(400, 300);
    before_shown();
    window_->show();
    // A window manager may place the window elsewhere; tests take its place
    // from the window once the manager has framed and shown it (before that
    // the window still stands where the toolkit made it).
    const bool managed = window_manager_runs();
    GtkWidget* widget = GTK_WIDGET(window_->gtk());
    ASSERT_TRUE(pump_until([&] {
      auto at = window_->inner_position();
      return gtk_widget_get_mapped(widget) && at &&
             (managed ? placed_by_window_manager(widget) : at->first == 40);
    }));
    ASSERT_TRUE(dir_.made());
  }
  void TearDown() override {
    if (lock_) xdotool({"mouseup", "1"});
  }
  // With the display lock held, before the window is made.
  virtual void before_built() {}
  virtual void before_shown() {}

  static void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto child = corvastel_test::ChildProcess::start(argv);
    ASSERT_TRUE(child);
    pump_until([&] { return child->wait_for_exit(std::chrono::milliseconds(0)).has_value(); });
  }

  std::unique_ptr<platform::App> app_;
  std::unique_ptr<DisplayLock> lock_;
  platform::Window* window_ = nullptr;
  TempDir dir_;
};

}  // namespace corvastel::testing
