// One running instance per runtime folder: a later launch hands its arguments
// and working folder to the running one, a socket left by a crash is taken
// over, launches at the same moment give one running instance, and the
// running one holds out against peers that send too much or nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <latch>
#include <optional>
#include <thread>

#include "platform/os/single_instance.h"
#include "platform/os/unique_fd.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using platform::claim_instance;
using platform::InstanceClaim;
using platform::Launch;
using platform::UniqueFd;
using Outcome = platform::InstanceClaim::Outcome;

Launch launch_of(std::vector<std::string> arguments, std::string folder) {
  return Launch{std::move(arguments), std::move(folder)};
}

// A running instance in a folder of its own that records what it is handed.
struct Running {
  std::string folder = testing::temporary_folder();
  std::vector<Launch> handed;
  InstanceClaim claim = claim_instance(folder, launch_of({"first"}, "/"), [this](Launch launch) {
    handed.push_back(std::move(launch));
  });
  std::string socket() const { return folder + "/" + platform::kInstanceSocketName; }
};

// Claims from another thread while the main context runs, as a second
// process would while the running one serves its loop.
InstanceClaim claim_beside(const std::string& folder, const Launch& launch) {
  auto later = std::async(std::launch::async, [&] { return claim_instance(folder, launch, {}); });
  testing::pump_until(
      [&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return later.get();
}

UniqueFd connect_to(const std::string& path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
  return fd;
}

// Leaves a socket file behind that nobody accepts on, as a crash does.
void leave_dead_socket(const std::string& path) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd.get(), 1), 0);
}

// The running instance's listening socket in this process, found by its path.
int listener_at(const std::string& path) {
  for (int fd = 0; fd < 1024; ++fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    sockaddr_un address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        path == address.sun_path)
      return fd;
  }
  return -1;
}

ino_t inode_of(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(PlatformSingleInstance, ALaterLaunchHandsOverItsArgumentsAndWorkingFolder) {
  Running first;
  ASSERT_EQ(first.claim.outcome, Outcome::primary) << first.claim.error;
  const ino_t socket = inode_of(first.socket());
  ASSERT_NE(socket, 0u);

  // Arguments are bytes: empty ones, spaces and bytes that are no UTF-8 pass as given.
  const Launch second =
      launch_of({"/usr/bin/corvastel", "", "two words", "\xff\xfe"}, "/tmp/\xe9t\xe9");
  const InstanceClaim claim = claim_beside(first.folder, second);
  EXPECT_EQ(claim.outcome, Outcome::secondary) << claim.error;
  EXPECT_TRUE(claim.delivered);
  EXPECT_EQ(claim.guard, nullptr);
  ASSERT_TRUE(testing::pump_until([&] { return !first.handed.empty(); }));
  ASSERT_EQ(first.handed.size(), 1u);
  EXPECT_EQ(first.handed[0], second);
  EXPECT_EQ(inode_of(first.socket()), socket) << "the running instance's socket was replaced";
}

TEST(PlatformSingleInstance, ASocketThatNobodyAcceptsOnIsTakenOver) {
  const std::string folder = testing::temporary_folder();
  const std::string socket = folder + "/" + platform::kInstanceSocketName;
  leave_dead_socket(socket);
  ASSERT_NE(inode_of(socket), 0u);

  std::vector<Launch> handed;
  InstanceClaim claim =
      claim_instance(folder, launch_of({"new"}, "/"), [&](Launch l) { handed.push_back(l); });
  ASSERT_EQ(claim.outcome, Outcome::primary) << claim.error;
  // And the new instance is the one that later launches reach.
  const InstanceClaim later = claim_beside(folder, launch_of({"later"}, "/home"));
  EXPECT_EQ(later.outcome, Outcome::secondary);
  EXPECT_TRUE(later.delivered);
  ASSERT_TRUE(testing::pump_until([&] { return !handed.empty(); }));
  EXPECT_EQ(handed[0], launch_of({"later"}, "/home"));
}

// A launch that comes while the running instance is ending (busy writing,
// so it reads no launch, then gone) starts the program itself instead of
// ending with nothing opened.
TEST(PlatformSingleInstance, ALaunchThatAnEndingInstanceLeftUnreadStartsTheProgram) {
  Running first;
  ASSERT_EQ(first.claim.outcome, Outcome::primary) << first.claim.error;
  const int listener = listener_at(first.socket());
  ASSERT_GE(listener, 0);
  // The main context does not run here, as while the instance writes at exit.
  auto later = std::async(std::launch::async, [&] {
    return claim_instance(first.folder, launch_of({"later"}, "/"), {});
  });
  pollfd waiting{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 60'000), 1) << "the later launch never reached the socket";
  first.claim.guard.reset();
  InstanceClaim claim = later.get();
  EXPECT_EQ(claim.outcome, Outcome::primary) << claim.error;
  EXPECT_TRUE(first.handed.empty());
  // And it is the instance that the launches after it reach.
  const InstanceClaim next = claim_beside(first.folder, launch_of({"next"}, "/"));
  EXPECT_EQ(next.outcome, Outcome::secondary);
  EXPECT_TRUE(next.delivered);
}

TEST(PlatformSingleInstance, LaunchesAtTheSameMomentGiveOneRunningInstance) {
  const std::string folder = testing::temporary_folder();
  constexpr int kLaunches = 8;
  std::vector<Launch> handed;
  std::latch start(kLaunches);
  std::vector<std::future<InstanceClaim>> claims;
  for (int i = 0; i < kLaunches; ++i) {
    claims.push_back(std::async(std::launch::async, [&, i] {
      start.arrive_and_wait();
      return claim_instance(folder, launch_of({std::to_string(i)}, "/"),
                            [&](Launch l) { handed.push_back(std::move(l)); });
    }));
  }
  testing::pump_until([&] {
    for (auto& claim : claims) {
      if (claim.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    }
    return true;
  });
  int primaries = 0;
  int delivered = 0;
  std::vector<InstanceClaim> results;
  for (auto& claim : claims) results.push_back(claim.get());
  for (const auto& result : results) {
    EXPECT_NE(result.outcome, Outcome::failed) << result.error;
    primaries += result.outcome == Outcome::primary;
    delivered += result.outcome == Outcome::secondary && result.delivered;
  }
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(delivered, kLaunches - 1);
  EXPECT_TRUE(testing::pump_until([&] { return handed.size() == kLaunches - 1u; }));
}

TEST(PlatformSingleInstance, TheSocketGoesWithItsGuardButNeverAnotherInstancesSocket) {
  {
    Running first;
    ASSERT_EQ(first.claim.outcome, Outcome::primary);
    first.claim.guard.reset();
    EXPECT_EQ(inode_of(first.socket()), 0u);
    // The next launch finds nobody and becomes the running instance itself.
    EXPECT_EQ(claim_instance(first.folder, launch_of({"next"}, "/"), {}).outcome, Outcome::primary);
  }
  {
    // Someone removed the socket file and another instance made its own there.
    Running first;
    ASSERT_EQ(first.claim.outcome, Outcome::primary);
    ASSERT_EQ(::unlink(first.socket().c_str()), 0);
    InstanceClaim other = claim_instance(first.folder, launch_of({"other"}, "/"), {});
    ASSERT_EQ(other.outcome, Outcome::primary);
    const ino_t theirs = inode_of(first.socket());
    first.claim.guard.reset();
    EXPECT_EQ(inode_of(first.socket()), theirs);
  }
}

TEST(PlatformSingleInstance, PeersThatSendTooMuchOrNothingDoNotStopLaterLaunches) {
  Running first;
  ASSERT_EQ(first.claim.outcome, Outcome::primary);

  // One peer says nothing and keeps its connection open.
  const UniqueFd silent = connect_to(first.socket());
  ASSERT_TRUE(silent);
  // Another sends a launch far larger than one may be: the instance hangs up
  // on it before it has all of it.
  const UniqueFd flooding = connect_to(first.socket());
  ASSERT_TRUE(flooding);
  auto flood = std::async(std::launch::async, [fd = flooding.get()] {
    const std::string message = "/" + std::string(1, '\0') +
                                std::string(4 * platform::kMaxLaunchMessage, 'x') +
                                std::string(1, '\0');
    size_t sent = 0;
    while (sent < message.size()) {
      const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return true;  // hung up on
      sent += static_cast<size_t>(n);
    }
    return false;
  });

  const InstanceClaim later = claim_beside(first.folder, launch_of({"later"}, "/"));
  EXPECT_TRUE(later.delivered);
  // The instance reads the flood only while its loop runs.
  testing::pump_until([&] {
    return first.handed.size() == 1 &&
           flood.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  EXPECT_TRUE(flood.get());
  // The silent peer is dropped once its time is up.
  ::fcntl(silent.get(), F_SETFL, O_NONBLOCK);
  EXPECT_TRUE(testing::pump_until([&] {
    char byte = 0;
    return ::recv(silent.get(), &byte, 1, 0) == 0;
  }));
  ASSERT_EQ(first.handed.size(), 1u);
  EXPECT_EQ(first.handed[0], launch_of({"later"}, "/"));
}

TEST(PlatformSingleInstance, MessagesThatAreNoLaunchAreRefused) {
  const std::string cases[] = {std::string(), std::string("no end"), std::string("/\0a\0b", 5)};
  for (const auto& message : cases)
    EXPECT_EQ(platform::decode_launch(message), std::nullopt) << message;
  EXPECT_EQ(platform::decode_launch(std::string("\0", 1)), launch_of({}, ""));
}

}  // namespace
}  // namespace corvastel
