#pragma once
// Answers one paused HTTP request of a path handler, on the main thread.
#include <libsoup/soup.h>

#include <atomic>

#include "platform/runtime/path_handler.h"

namespace corvastel::platform {

class SoupPathResponder final : public PathResponder {
 public:
  explicit SoupPathResponder(SoupServerMessage* msg);
  ~SoupPathResponder() override;
  void answer(PathAnswer answer) override;

 private:
  SoupServerMessage* msg_;  // one reference held until answered
  std::atomic<bool> answered_{false};
};

}  // namespace corvastel::platform
