#pragma once
// Answers one paused HTTP request with a command's result, on the main thread.
#include <libsoup/soup.h>

#include <atomic>

#include "platform/invocation.h"

namespace corvastel_lib::platform {

class MessageResponder : public Responder {
 public:
  explicit MessageResponder(SoupServerMessage* msg);
  ~MessageResponder() override;
  void respond(CommandResult result) override;

 private:
  SoupServerMessage* msg_;  // one reference held until answered
  std::atomic<bool> answered_{false};
};

// Writes a JSON body with a status; the message must not be paused.
void set_json_response(SoupServerMessage* msg, unsigned status, const std::string& body);

}  // namespace corvastel_lib::platform
