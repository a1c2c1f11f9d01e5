// Pages started before the set-up (so that they load while it runs): the
// bridge takes their calls before their windows exist, and what they ask is
// answered once the set-up and the ready event are over, in the order asked,
// so that no call meets the application half set up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/bridge.h"
#include "platform/runtime/main_thread.h"
#include "support/raw_http_client.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using namespace std::chrono_literals;
using platform::RunEvent;
using platform::RunEventKind;

std::string call_text(platform::App& app, const std::string& label, const std::string& path) {
  const std::string body = "{}";
  return "POST " + path + " HTTP/1.1\r\nHost: " + app.bridge().origin().substr(7) +
         "\r\nX-Corvastel-Token: " + app.bridge().token() + "\r\nX-Corvastel-Label: " + label +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

platform::WindowSettings desk_page() {
  platform::WindowSettings desk;
  desk.label = "desk-0";
  desk.page = "/desk";
  desk.visible = false;
  return desk;
}

TEST(PlatformEarlyPages, CallsBeforeTheSetUpAreAnsweredAfterItInOrder) {
  std::vector<std::string> seen;
  bool set_up = false;
  std::optional<testing::RawHttpClient> first;
  std::optional<testing::RawHttpClient> second;
  std::string refused;
  bool answered_early = true;
  platform::AppBuilder builder;
  // The page asks while the set-up has not run yet: its window is not built,
  // its calls are taken all the same, and an unknown window's are refused as
  // ever. The main context runs meanwhile, as it would for any wait.
  builder.prepare = [&](platform::App& app) {
    app.windows().prepare(desk_page(), {800, 600});
    EXPECT_FALSE(app.windows().exists("desk-0"));
    first.emplace(app.bridge().port());
    second.emplace(app.bridge().port());
    testing::RawHttpClient stranger(app.bridge().port());
    EXPECT_TRUE(first->send(call_text(app, "desk-0", "/ipc/first")));
    EXPECT_TRUE(second->send(call_text(app, "desk-0", "/ipc/second")));
    EXPECT_TRUE(stranger.send(call_text(app, "desk-9", "/ipc/stranger")));
    refused = stranger.read_response();
    testing::pump_until([] { return false; }, 1s);
    answered_early = testing::readable_within(first->fd(), 0ms);
  };
  builder.setup = [&](platform::App& app) -> std::optional<std::string> {
    seen.push_back("setup");
    set_up = true;
    app.windows().build(desk_page());
    return std::nullopt;
  };
  builder.command_handler = [&](platform::App&, platform::Invocation call) -> bool {
    seen.push_back(call.command);
    call.responder->resolve(set_up ? "set up" : "not set up");
    return true;
  };
  std::string error;
  auto app = testing::build_test_app(std::move(builder), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;

  std::string first_answer;
  std::string second_answer;
  const int code = app->run([&](platform::App& a, RunEvent& event) {
    if (event.kind != RunEventKind::Ready) return;
    seen.push_back("ready");
    platform::post_to_main([&] {
      first_answer = first->read_response();
      second_answer = second->read_response();
      a.request_exit(0);
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 403")) << refused;
  EXPECT_FALSE(answered_early);
  EXPECT_EQ(seen, (std::vector<std::string>{"setup", "ready", "first", "second"}));
  EXPECT_TRUE(first_answer.starts_with("HTTP/1.1 200")) << first_answer;
  EXPECT_TRUE(first_answer.ends_with("\"set up\"")) << first_answer;
  EXPECT_TRUE(second_answer.ends_with("\"set up\"")) << second_answer;
}

TEST(PlatformEarlyPages, APagePreparedForNoWindowIsLetGo) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  std::vector<std::string> gone;
  app->windows().set_gone_hook([&](const std::string& label) { gone.push_back(label); });
  app->windows().prepare(desk_page(), {800, 600});
  platform::WindowSettings second = desk_page();
  second.label = "desk-1";
  app->windows().prepare(second, {800, 600});
  EXPECT_TRUE(app->windows().has_page("desk-1"));

  ASSERT_NE(app->windows().build(desk_page()), nullptr);
  app->windows().drop_prepared();
  EXPECT_EQ(gone, std::vector<std::string>{"desk-1"});
  EXPECT_TRUE(app->windows().has_page("desk-0"));
  EXPECT_FALSE(app->windows().has_page("desk-1"));
}

}  // namespace
}  // namespace corvastel
