#pragma once
// A real application for tests: a minimal configuration (no assets, the
// windows "desk-*" and "settings" granted), the window backend of the test
// build (windows without a web view) and whatever the test registers. GTK
// needs a display; without one build_test_app answers null and the reason.
#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/context.h"

namespace corvastel_lib::testing {

inline platform::Context minimal_context() {
  platform::Context context;
  context.product_name = "Corvastel";
  context.version = "0.1.0";
  context.identifier = "se.tuvsen.corvastel.test";
  context.grant.windows = {"desk-*", "settings"};
  context.grant.operations = {"event:listen"};
  context.assets = std::make_shared<const platform::Assets>(
      std::span<const platform::EmbeddedFile>{}, std::vector<std::string>{});
  return context;
}

inline std::unique_ptr<platform::App> build_test_app(platform::AppBuilder builder,
                                                     std::string* error) {
  return platform::App::build(std::move(builder), minimal_context(), error);
}

// Runs the main context until `done` holds, or until a generous bound has
// passed (only so that a broken test cannot hang). Answers `done()`. It never
// blocks in the loop, since `done` may be made true by another thread.
inline bool pump_until(const std::function<bool()>& done,
                       std::chrono::seconds bound = std::chrono::seconds(20)) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return done();
}

}  // namespace corvastel_lib::testing
