// The workers that run detached tasks, and the call when they run dry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <vector>

#include "platform/runtime/worker_pool.h"

namespace corvastel::platform {
namespace {

TEST(WorkerPool, RunsDryOnceEveryQueuedTaskHasEnded) {
  std::atomic<int> done{0};
  std::mutex seen_mutex;
  std::vector<int> seen;  // tasks done at each call
  std::promise<void> first_dry;
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  {
    WorkerPool pool(3, [&] {
      std::lock_guard lock(seen_mutex);
      seen.push_back(done.load());
      if (seen.size() == 1) first_dry.set_value();
    });
    // Every task waits until all are queued, so the pool cannot run dry early.
    for (int i = 0; i < 50; ++i) {
      pool.spawn([&, open] {
        open.wait();
        ++done;
      });
    }
    gate.set_value();
    ASSERT_EQ(first_dry.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
  std::lock_guard lock(seen_mutex);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 50);
}

TEST(WorkerPool, RunsWithoutAnIdleCall) {
  std::promise<void> ran;
  WorkerPool pool(1);
  pool.spawn([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace corvastel::platform
