#pragma once
// One page call of a host command, as the bridge hands it to the command
// handler: the name, the arguments, the calling window and a responder.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/runtime/json.h"

namespace corvastel::platform {

// The call's body: parsed JSON, or raw bytes when it was not JSON.
struct CommandArgs {
  std::optional<Json> json;  // absent: the body was raw bytes
  std::string raw;
};

// What a command answers: a JSON value, or an error that is one JSON string.
// Results keep their key order, so a record the host builds goes out with its
// keys as declared; a document (sorted keys) converts in its sorted order.
struct CommandError {
  std::string message;
  bool refused = false;  // refused by the grant before anything ran (HTTP: 403)
};
using CommandResult = std::variant<OrderedJson, CommandError>;

// Answers a call exactly once, from any thread; later answers are ignored.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual void respond(CommandResult result) = 0;
  void resolve(OrderedJson value) { respond(std::move(value)); }
  void reject(std::string message) { respond(CommandError{std::move(message)}); }
};

struct Invocation {
  std::string command;
  CommandArgs args;
  std::string label;  // the calling window, checked by the bridge to be one the host made
  std::shared_ptr<Responder> responder;
};

}  // namespace corvastel::platform
