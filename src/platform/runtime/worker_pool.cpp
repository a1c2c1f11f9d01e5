/*
 * Runs queued tasks on a fixed set of threads: spawn() queues under the mutex and wakes one
 * worker, and work() takes tasks oldest first and runs them unlocked.
 */
#include "platform/runtime/worker_pool.h"

#include <utility>

namespace corvastel::platform {

WorkerPool::WorkerPool(unsigned workers, std::function<void()> on_idle)
    : on_idle_(std::move(on_idle)) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void WorkerPool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping alone does not end a worker: tasks still queued run first. The jthread members
      // join after the destructor's body.
      if (stopping_ && queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    task();
    bool dry = false;
    {
      std::lock_guard lock(mutex_);
      // Counted under the lock, so of two tasks ending together only the second sees 0.
      dry = --running_ == 0 && queue_.empty();
    }
    if (dry && on_idle_) on_idle_();
  }
}

}  // namespace corvastel::platform
