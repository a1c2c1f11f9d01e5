// Page calls through the real bridge of an application in this process:
// whatever a handler throws becomes the call's error, and an answer given
// inside the handler goes out without holding the request.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/bridge/bridge.h"
#include "platform/os/listen_backlog.h"
#include "platform/os/unique_fd.h"
#include "platform/runtime/main_thread.h"
#include "support/raw_http_client.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using namespace std::chrono_literals;

// Fixture that builds an application with the test's own handlers, opens one hidden window and
// sends raw HTTP requests in that window's name. Each test calls `start` before anything else,
// since the helpers read the port and token from `app_`.
class BridgeCalls : public ::testing::Test {
 protected:
  void start(platform::AppBuilder builder) {
    std::string error;
    app_ = testing::build_test_app(std::move(builder), &error);
    // The skip returns only from this function, so each test must check `app_` itself before going
    // on.
    if (!app_) GTEST_SKIP() << "no display: " << error;
    platform::WindowSettings desk;
    desk.label = "desk-0";
    desk.page = "/desk";
    desk.visible = false;
    ASSERT_NE(app_->windows().build(desk), nullptr);
  }

  void send_call(testing::RawHttpClient& client, const std::string& path) {
    const std::string body = "{}";
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(client.send("POST " + path +
                            " HTTP/1.1\r\nHost: " + app_->bridge().origin().substr(7) +
                            "\r\nX-Corvastel-Token: " + app_->bridge().token() +
                            "\r\nX-Corvastel-Label: desk-0\r\nContent-Type: application/json"
                            "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body));
  }

  // Opens a new connection for each call, so one call's outcome cannot affect how the next one's
  // response is read.
  std::string call(const std::string& path) {
    testing::RawHttpClient client(app_->bridge().port());
    send_call(client, path);
    return client.read_response();
  }

  std::unique_ptr<platform::App> app_;
};

TEST_F(BridgeCalls, WhatAHandlerThrowsBecomesTheCallsErrorAndTheHostRunsOn) {
  platform::AppBuilder builder;
  builder.command_handler = [](platform::App&, platform::Invocation call) -> bool {
    if (call.command == "fine") {
      call.responder->resolve("ok");
      return true;
    }
    // The byte 0xFF is never valid in UTF-8, so the message cannot go into a JSON answer as it
    // stands. The test expects it replaced by U+FFFD, the bytes EF BF BD.
    throw std::runtime_error("broken \xff handler");
  };
  // An int is not a `std::exception` and has no message, so the expected error names the operation
  // and nothing more.
  builder.operations.emplace_back("event:listen",
                                  [](platform::App&, const std::string&, const platform::Json&,
                                     std::shared_ptr<platform::Responder>) { throw 42; });
  start(std::move(builder));
  if (!app_) return;

  const std::string command = call("/ipc/broken");
  EXPECT_TRUE(command.starts_with("HTTP/1.1 400")) << command;
  EXPECT_NE(command.find("\"command broken failed: broken \xEF\xBF\xBD handler\""),
            std::string::npos)
      << command;

  // The path "/op/event/listen" reaches the operation registered as "event:listen".
  const std::string operation = call("/op/event/listen");
  EXPECT_TRUE(operation.starts_with("HTTP/1.1 400")) << operation;
  EXPECT_NE(operation.find("\"operation event:listen failed\""), std::string::npos) << operation;

  // A normal call after both throws shows that the application still serves requests.
  EXPECT_TRUE(call("/ipc/fine").starts_with("HTTP/1.1 200"));
}

TEST_F(BridgeCalls, AnAnswerGivenInTheHandlerGoesOutBeforeTheLoopRunsAnythingElse) {
  int client_fd = -1;
  // Empty until the posted task has run, which keeps "not checked yet" apart from "checked, and no
  // answer was there".
  std::optional<bool> answer_was_out;
  platform::AppBuilder builder;
  builder.command_handler = [&](platform::App&, platform::Invocation call) {
    // Queued before the answer, so it runs on the loop's next pass; a held
    // request would be let go only after it.
    platform::post_to_main([&] { answer_was_out = testing::readable_within(client_fd, 5000ms); });
    call.responder->resolve("now");
    return true;
  };
  start(std::move(builder));
  if (!app_) return;

  testing::RawHttpClient client(app_->bridge().port());
  // The handler was built before the client existed and captures this variable by reference, so it
  // must be set before the call is sent.
  client_fd = client.fd();
  send_call(client, "/ipc/quick");
  ASSERT_TRUE(testing::pump_until([&] { return answer_was_out.has_value(); }));
  EXPECT_TRUE(*answer_was_out);
  const std::string response = client.read_response();
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200")) << response;
}

TEST_F(BridgeCalls, AnAnswerFromAnotherThreadAfterTheHandlerReturnedStillGoesOut) {
  std::thread answerer;
  platform::AppBuilder builder;
  builder.command_handler = [&](platform::App&, platform::Invocation call) {
    // The thread captures its own copy of the responder pointer, which keeps the responder alive
    // after the invocation is gone.
    answerer = std::thread([responder = call.responder] {
      // Gives the handler time to return first, so that the answer comes from outside it.
      std::this_thread::sleep_for(50ms);
      responder->resolve("later");
    });
    return true;
  };
  start(std::move(builder));
  if (!app_) return;

  const std::string response = call("/ipc/slow");
  // A thread that is still joinable when destroyed ends the process, so it is joined before the
  // checks.
  answerer.join();
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200")) << response;
  EXPECT_NE(response.find("\"later\""), std::string::npos) << response;
}

// Many pages opening connections at once, before the loop comes round to
// accept them: every connection is taken into the queue at once, none left
// to the kernel's retries seconds later.
TEST_F(BridgeCalls, ConnectionsWaitInAQueueAsLongAsTheSystemAllows) {
  start({});
  if (!app_) return;
  // Never asks for more than the system permits: a limit of 128 gives 128 connections, a limit of
  // 4096 gives 500.
  const int count = std::min(500, platform::system_listen_backlog());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(app_->bridge().port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<platform::UniqueFd> sockets;
  std::vector<pollfd> waiting;
  for (int i = 0; i < count; ++i) {
    // Non-blocking, so `connect` returns at once, usually with EINPROGRESS, and all connections
    // can be under way together.
    platform::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ASSERT_TRUE(fd);
    const int started = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    ASSERT_TRUE(started == 0 || errno == EINPROGRESS) << std::strerror(errno);
    // The descriptor number is noted before the move below empties `fd`; the `sockets` vector then
    // keeps it open until the test ends.
    waiting.push_back({fd.get(), POLLOUT, 0});
    sockets.push_back(std::move(fd));
  }
  // The loop does not run here, so nothing is accepted: each connection
  // completes only if the listening queue has room for it.
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  int connected = 0;
  while (std::chrono::steady_clock::now() < give_up) {
    // Counted afresh each round, because `poll` reports a connected socket as writable every time.
    connected = 0;
    for (auto& entry : waiting) {
      entry.revents = 0;
    }
    ::poll(waiting.data(), waiting.size(), 100);
    for (const auto& entry : waiting) {
      // A socket also becomes writable when its connection fails, so only one with no pending
      // error counts as connected.
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if ((entry.revents & POLLOUT) && error == 0) ++connected;
    }
    if (connected == count) break;
  }
  EXPECT_EQ(connected, count) << "connections left waiting for a place in the queue";
}

}  // namespace
}  // namespace corvastel
