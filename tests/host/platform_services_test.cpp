// The page-facing services start in their order while the application is
// built, before the bridge writes anything; the single-instance guard among
// them hands later launches to the running application and goes at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "platform/bridge/runtime_file.h"
#include "platform/os/single_instance.h"
#include "platform/os/single_instance_service.h"
#include "platform/runtime/main_thread.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

// Builds test applications around small recording services or the real single-instance service,
// then checks what they leave behind: the order of the starts, the error text and the contents of
// a temporary runtime folder. Services run inside build_test_app, so a recorded start tells what
// the folder held at that moment of the build. The last test goes on to the running application,
// which has to be pumped on the main thread while another thread plays the later launch.
bool folder_is_empty(const std::string& folder) { return std::filesystem::is_empty(folder); }

// Makes a service whose init logs its start and returns `failure`; the empty default means
// success. `order` is captured by reference, so the caller's vector must outlive the service,
// while name and folder are copied.
platform::Service recording(std::string name, std::vector<std::string>& order,
                            const std::string& folder, std::optional<std::string> failure = {}) {
  platform::Service service;
  service.name = name;
  service.init = [name, &order, folder, failure](platform::App&) {
    // A start that finds anything in the folder is logged as, say, "opener after a file was
    // written", so one comparison of the list checks both the order and the timing.
    order.push_back(name + (folder_is_empty(folder) ? "" : " after a file was written"));
    return failure;
  };
  return service;
}

TEST(PlatformServices, StartInTheirOrderBeforeTheBridgeWritesItsFile) {
  const std::string folder = testing::temporary_folder();
  std::vector<std::string> order;
  platform::AppBuilder builder;
  builder.runtime_dir = folder;
  for (const char* name : {"single-instance", "opener", "dialog", "updater"})
    builder.services.push_back(recording(name, order, folder));
  std::string error;
  auto app = testing::build_test_app(std::move(builder), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  EXPECT_EQ(order, (std::vector<std::string>{"single-instance", "opener", "dialog", "updater"}));
  EXPECT_TRUE(std::filesystem::exists(platform::runtime_file_path(folder)));
}

TEST(PlatformServices, AServiceThatFailsStopsTheBuildBeforeAnythingIsMade) {
  const std::string folder = testing::temporary_folder();
  std::vector<std::string> order;
  platform::AppBuilder builder;
  builder.runtime_dir = folder;
  builder.services.push_back(recording("first", order, folder, "it cannot start"));
  builder.services.push_back(recording("second", order, folder));
  std::string error;
  EXPECT_EQ(testing::build_test_app(std::move(builder), &error), nullptr);
  EXPECT_EQ(error, "it cannot start");
  // "second" is missing because the build stops at the first service that returns an error.
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_TRUE(folder_is_empty(folder));
}

TEST(PlatformServices, TheGuardHandsLaterLaunchesToTheApplicationAndGoesAtExit) {
  const std::string folder = testing::temporary_folder();
  std::vector<platform::Launch> handed;
  bool on_main_thread = false;
  platform::AppBuilder builder;
  builder.runtime_dir = folder;
  builder.services.push_back(
      platform::single_instance_service([&](platform::App&, platform::Launch launch) {
        // Noted before the launch is stored, because the pump below stops as soon as `handed` has
        // an entry.
        on_main_thread = platform::on_main_thread();
        handed.push_back(std::move(launch));
      }));
  std::string error;
  auto app = testing::build_test_app(std::move(builder), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  const std::string socket = folder + "/" + platform::kInstanceSocketName;
  ASSERT_TRUE(std::filesystem::exists(socket));

  const platform::Launch later{{"corvastel", "--autostart"}, "/home/someone"};
  // The claim runs on its own thread because this one has to pump: the handler is called on the
  // main thread, so claiming here would leave nobody to take the launch.
  auto claim =
      std::async(std::launch::async, [&] { return platform::claim_instance(folder, later, {}); });
  ASSERT_TRUE(testing::pump_until([&] { return !handed.empty(); }));
  EXPECT_TRUE(claim.get().delivered);
  EXPECT_EQ(handed, std::vector<platform::Launch>{later});
  EXPECT_TRUE(on_main_thread);

  // A restart starts the next process after the exit event: it must find no
  // instance to hand over to.
  app->request_exit(0);
  // The exit is only requested above, so the loop has to run before the guard's socket disappears.
  EXPECT_TRUE(testing::pump_until([&] { return !std::filesystem::exists(socket); }));
  EXPECT_EQ(platform::claim_instance(folder, later, {}).outcome,
            platform::InstanceClaim::Outcome::primary);
}

}  // namespace
}  // namespace corvastel
