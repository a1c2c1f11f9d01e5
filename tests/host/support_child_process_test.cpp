// The process look-ups of the test support: a /proc entry that is gone, or
// that opens but cannot be read because its process ended in between, is no
// process, never an error that stops a test.
#include <gtest/gtest.h>

#include <chrono>

#include "support/child_process.h"

namespace {

using namespace corvastel_test;

TEST(ProcessLookup, AnEntryThatOpensButCannotBeReadIsEmpty) {
  // A folder opens and then fails to read, as an entry of a process that
  // ends between the open and the read does.
  EXPECT_EQ(read_file("/proc/self"), "");
}

TEST(ProcessLookup, AnEndedAndReapedProcessHasNothing) {
  auto child = ChildProcess::start({"true"});
  ASSERT_TRUE(child);
  const pid_t pid = child->pid();
  ASSERT_TRUE(child->wait_for_exit(std::chrono::seconds(60)));
  EXPECT_EQ(read_file("/proc/" + std::to_string(pid) + "/stat"), "");
  EXPECT_EQ(arguments_of(pid), std::vector<std::string>{});
  EXPECT_EQ(children_of(pid), std::vector<pid_t>{});
  EXPECT_FALSE(holds_pidfd_for(pid, ::getpid()));
}

}  // namespace
