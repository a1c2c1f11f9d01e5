/*
 * Runs the configuration maker on a thread of its own and hands the result back through a Job on
 * the caller's stack. The caller joins before it reads the Job, so no lock is needed and the Job
 * outlives the thread. A maker that throws leaves the context empty and its message in the failure
 * text, which is printed before the process exits.
 */
#include "app/config_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "config/generate_context.h"
#include "platform/os/fatal.h"

namespace corvastel::app {
namespace {

constexpr size_t kConfigStack = 8 * 1024 * 1024;

struct Job {
  std::function<platform::Context()> generate;
  std::optional<platform::Context> context;
  std::string failure;
};

void* build(void* raw) {
  auto* job = static_cast<Job*>(raw);
  pthread_setname_np(pthread_self(), "corvastel-config");
  // An exception that left a thread's start function would terminate the process before the
  // message could be printed.
  try {
    job->context = job->generate();
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown failure";
  }
  return nullptr;
}

}  // namespace

platform::Context make_context_on_config_thread() {
  return make_context_on_config_thread(config::generate_context);
}

platform::Context make_context_on_config_thread(std::function<platform::Context()> generate) {
  Job job;
  job.generate = std::move(generate);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kConfigStack);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, &build, &job);
  pthread_attr_destroy(&attr);
  // pthread_create returns its error code instead of setting errno.
  if (rc != 0) {
    platform::fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc) +
                    " (os error " + std::to_string(rc) + ")");
  }
  pthread_join(thread, nullptr);
  if (!job.context) {
    std::fprintf(stderr, "the generated configuration failed during its creation: %s\n",
                 job.failure.c_str());
    std::fflush(stderr);
    std::exit(101);
  }
  return std::move(*job.context);
}

}  // namespace corvastel::app
