#pragma once
// A fixture for tests of the host's own state on a real application: the
// application with its AppState registered and one hidden desk window,
// "desk-0", that pages' commands and event sockets can name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_state.h"
#include "platform/runtime/app.h"
#include "test_app.h"

namespace corvastel::testing {

class DeskAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no application without a display: " << error;
    app::register_app_state(app_->states());
    ASSERT_NE(app_->windows().build({.label = "desk-0", .page = "/desk", .visible = false}),
              nullptr);
  }

  std::unique_ptr<platform::App> app_;
};

}  // namespace corvastel::testing
