#pragma once
// The icon addresses: the handler on the main thread only queues an IconJob;
// three workers render, cache and answer.
#include <memory>
#include <mutex>
#include <string>

#include "files/given_paths.h"
#include "platform/runtime/path_handler.h"
#include "platform/runtime/worker_pool.h"
#include "shell/icon_cache.h"

namespace corvastel::shell {

inline constexpr std::string_view kIconPrefix = "/cvicon/";

struct IconJob {
  std::string query;  // after "?", empty without one
  std::shared_ptr<platform::PathResponder> responder;
};

class IconScheme {
 public:
  static constexpr unsigned kWorkers = 3;
  // Pictures drawn apart (see shell_icon.h) wait for their child process on
  // workers of their own, so that slow or hostile pictures never hold up
  // the icons of everything else; each waits at most the child's deadline.
  static constexpr unsigned kPictureWorkers = 2;

  // Images only of the paths that `given` holds.
  explicit IconScheme(std::shared_ptr<const files::GivenPaths> given) : given_(std::move(given)) {}

  // Main thread: queues the job; the first call starts the workers.
  void handle(IconJob job);
  // One job on a worker: from the cache or freshly rendered, then answered.
  void serve(IconJob job);
  // A picture drawn apart, on a picture worker: cached and answered.
  void serve_picture(IconJob job, std::string key, std::string path, int size);
  const IconCache& cache() const { return cache_; }

 private:
  std::shared_ptr<const files::GivenPaths> given_;
  IconCache cache_;
  std::string theme_;  // the user's icon theme, read on the main thread
  std::once_flag started_;
  // Last: their threads use the members above.
  std::unique_ptr<platform::WorkerPool> pictures_;
  std::unique_ptr<platform::WorkerPool> workers_;
};

// The bridge route of the icon addresses, with a scheme of its own: images
// of the paths the pages were given, and for every other path the answer of
// a missing one, whether it exists or not.
platform::PathRoute icon_route(std::shared_ptr<const files::GivenPaths> given);

}  // namespace corvastel::shell
