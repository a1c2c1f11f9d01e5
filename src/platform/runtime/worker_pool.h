#pragma once
// The asynchronous runtime: a few worker threads that run detached tasks.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace corvastel::platform {

class WorkerPool {
 public:
  // `on_idle`, when given, runs on a worker each time the pool runs dry: its
  // last running task has ended and none is queued.
  explicit WorkerPool(unsigned workers = 2, std::function<void()> on_idle = {});
  // Joins the workers. A running application never gets here (its process
  // ends around it), since a task may wait on the main thread without end.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; nobody waits for it.
  void spawn(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::function<void()> on_idle_;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace corvastel::platform
