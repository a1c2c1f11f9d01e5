#pragma once
// The GLib main loop's thread is the main thread. Tasks from other threads
// reach it by posting; a call made on it runs at once.
#include <functional>
#include <future>
#include <type_traits>

namespace corvastel::platform {

// Marks the calling thread as the main thread; called once at start-up.
void mark_main_thread();
bool on_main_thread();

// Posts a task to the main context, in posting order. Never runs it at once.
void post_to_main(std::function<void()> task);

// Runs the task on the main thread and answers its result: at once when
// called there, else posted and waited for.
template <class F>
auto run_on_main_thread(F&& task) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (on_main_thread()) return task();
  std::packaged_task<R()> packaged(std::forward<F>(task));
  auto result = packaged.get_future();
  post_to_main([&packaged] { packaged(); });
  return result.get();
}

}  // namespace corvastel::platform
