#pragma once
// A responder that keeps the one answer a command gives, for tests. Answers
// may come from any thread; wait() blocks until one has come (within a bound,
// only so that a broken test cannot hang).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/runtime/invocation.h"

namespace corvastel::testing {

class CapturingResponder final : public platform::Responder {
 public:
  void respond(platform::CommandResult result) override {
    {
      std::lock_guard lock(mutex_);
      ++answers_;
      if (!result_) {
        result_ = std::move(result);
        answered_on_ = std::this_thread::get_id();
      }
    }
    answered_.notify_all();
  }

  bool answered() const {
    std::lock_guard lock(mutex_);
    return result_.has_value();
  }
  int answer_count() const {
    std::lock_guard lock(mutex_);
    return answers_;
  }
  std::thread::id answered_on() const {
    std::lock_guard lock(mutex_);
    return answered_on_;
  }
  bool wait(std::chrono::seconds bound = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, bound, [this] { return result_.has_value(); });
  }

  // The answer's value; null JSON when it was an error or none came.
  platform::OrderedJson value() const {
    std::lock_guard lock(mutex_);
    if (!result_) return nullptr;
    if (const auto* json = std::get_if<platform::OrderedJson>(&*result_)) return *json;
    return nullptr;
  }
  // The error's text, or nothing when the answer was a value or none came.
  std::optional<std::string> error() const {
    std::lock_guard lock(mutex_);
    if (!result_) return std::nullopt;
    if (const auto* failure = std::get_if<platform::CommandError>(&*result_))
      return failure->message;
    return std::nullopt;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<platform::CommandResult> result_;
  int answers_ = 0;
  std::thread::id answered_on_;
};

}  // namespace corvastel::testing
