// The loop's run events: set-up before ready, exit requests with and without
// a code, and the code that the loop answers.
#include <gtest/gtest.h>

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
