// The run-on-main-thread operation: at once on the main thread, posted and
// waited for from any other.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/runtime/main_thread.h"
#include "support/test_app.h"

namespace corvastel::platform {
namespace {

TEST(PlatformMainThread, RunsAtOnceOnTheMainThread) {
  mark_main_thread();
  int ran = 0;
  // No loop runs in this test, so a call that posted its task and waited would never return.
  EXPECT_EQ(run_on_main_thread([&] { return ++ran; }), 1);
  EXPECT_EQ(ran, 1);  // no loop iteration was needed
}

TEST(PlatformMainThread, PostsFromAnotherThreadAndWaitsForTheResult) {
  mark_main_thread();
  std::atomic<bool> answered{false};
  std::thread::id ran_on;
  int result = 0;
  std::thread worker([&] {
    result = run_on_main_thread([&] {
      ran_on = std::this_thread::get_id();
      return 42;
    });
    answered = true;
  });
  // The loop has to turn before the join: the worker blocks until this thread runs its task, so
  // joining first would deadlock. The join then makes the plain result and ran_on safe to read.
  ASSERT_TRUE(testing::pump_until([&] { return answered.load(); }));
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(PlatformMainThread, PostedTasksRunInPostingOrder) {
  mark_main_thread();
  std::vector<int> order;
  // Each task copies i, since the loop variable is gone by the time the tasks run.
  for (int i = 0; i < 20; ++i) post_to_main([&order, i] { order.push_back(i); });
  ASSERT_TRUE(testing::pump_until([&] { return order.size() == 20; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace corvastel::platform
