#pragma once
// A real application for tests: a minimal configuration (no assets, the
// windows "desk-*" and "settings" granted), the window backend of the test
// build (windows without a web view) and whatever the test registers. GTK
// needs a display; without one build_test_app answers null and the reason.
// Each application gets a runtime folder of its own, so that applications
// built side by side (ctest -j) never meet in a bridge file or an instance
// socket.
#include <glib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/app.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/context.h"

namespace corvastel::testing {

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

// A new empty folder (mode 0700) under the temporary folder, removed with
// its content when the test process ends.
inline std::string temporary_folder(const std::string& prefix = "corvastel-host-") {
  struct Made {
    std::mutex mutex;
    std::vector<std::string> folders;
    ~Made() {
      std::error_code ignored;
      for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
  };
  static Made made;
  std::string pattern = std::string(g_get_tmp_dir()) + "/" + prefix + "XXXXXX";
  if (!g_mkdtemp(pattern.data())) return "";
  std::lock_guard lock(made.mutex);
  made.folders.push_back(pattern);
  return pattern;
}

inline std::unique_ptr<platform::App> build_test_app(platform::AppBuilder builder,
                                                     std::string* error) {
  if (!builder.runtime_dir) builder.runtime_dir = temporary_folder("corvastel-run-");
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

}  // namespace corvastel::testing
