#pragma once
// Answers one HTTP request with a command's result. An answer given inside the
// handler goes out with the handler's return; a call still unanswered then is
// paused until its answer comes, from any thread, on the main thread.
#include <libsoup/soup.h>

#include <atomic>
#include <memory>

#include "platform/runtime/invocation.h"

namespace corvastel::platform {

class MessageResponder : public Responder {
 public:
  explicit MessageResponder(SoupServerMessage* msg);
  ~MessageResponder() override;
  void respond(CommandResult result) override;

  // Main thread, once, when the handler that took this responder returns.
  void handler_returned();

 private:
  struct Pending;  // the message and its state, shared with posted answers
  std::shared_ptr<Pending> pending_;
  std::atomic<bool> answered_{false};
};

// Writes a JSON body with a status.
void set_json_response(SoupServerMessage* msg, unsigned status, const std::string& body);

}  // namespace corvastel::platform
