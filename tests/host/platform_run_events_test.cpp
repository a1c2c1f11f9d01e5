// The loop's run events: set-up before ready, exit requests with and without
// a code, and the code that the loop answers.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "platform/os/single_instance.h"
#include "platform/os/single_instance_service.h"
#include "platform/os/unique_fd.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using platform::RunEvent;
using platform::RunEventKind;

TEST(PlatformRunEvents, ExitWithoutCodeCanBePreventedExitWithCodeEndsTheLoop) {
  std::vector<std::string> seen;
  platform::AppBuilder builder;
  builder.setup = [&](platform::App&) -> std::optional<std::string> {
    seen.push_back("setup");
    return std::nullopt;
  };
  std::string error;
  auto app = testing::build_test_app(std::move(builder), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;

  const int code = app->run([&](platform::App& a, RunEvent& event) {
    switch (event.kind) {
      case RunEventKind::Ready:
        seen.push_back("ready");
        a.request_exit(std::nullopt);
        break;
      case RunEventKind::ExitRequested:
        if (!event.exit_request->code) {
          seen.push_back("prevented");
          event.exit_request->prevent();
          a.request_exit(7);
        } else {
          seen.push_back("exit requested " + std::to_string(*event.exit_request->code));
        }
        break;
      case RunEventKind::Exit:
        seen.push_back("exit");
        break;
    }
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"setup", "ready", "prevented", "exit requested 7", "exit"}));
}

// While the exit event writes, the single-instance socket still takes
// launches: a launch then hands over to this instance (which ends) instead
// of starting a second one that would read documents not yet written. The
// socket goes once the exit event is done.
TEST(PlatformRunEvents, TheInstanceGuardStandsUntilTheExitEventIsDone) {
  platform::AppBuilder builder;
  builder.services.push_back(platform::single_instance_service({}));
  std::string error;
  auto app = testing::build_test_app(std::move(builder), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  const std::string socket = app->runtime_dir() + "/" + platform::kInstanceSocketName;
  const auto launches_are_taken = [&] {
    platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  };
  bool taken_during_exit = false;
  const int code = app->run([&](platform::App& a, RunEvent& event) {
    if (event.kind == RunEventKind::Ready) a.request_exit(0);
    if (event.kind == RunEventKind::Exit) taken_during_exit = launches_are_taken();
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(taken_during_exit);
  EXPECT_FALSE(launches_are_taken());
}

TEST(PlatformRunEvents, RequestsFromOtherThreadsReachTheLoop) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  std::thread requester;
  const int code = app->run([&](platform::App& a, RunEvent& event) {
    if (event.kind == RunEventKind::Ready) requester = std::thread([&a] { a.request_exit(0); });
  });
  requester.join();
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace corvastel
