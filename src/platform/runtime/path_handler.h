#pragma once
// Addresses of the bridge that another part of the host answers: a handler
// registered for a path prefix gets the query of each GET (after the bridge's
// own checks) and a responder that answers once, later and from any thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvastel::platform {

struct PathAnswer {
  unsigned status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string body;
};

// Answers one request exactly once; later answers are ignored. The answer is
// written on the main thread, whichever thread gives it.
class PathResponder {
 public:
  virtual ~PathResponder() = default;
  virtual void answer(PathAnswer answer) = 0;
};

// Called on the main thread with the request's query (the text after "?",
// empty without one). It may keep the responder and answer later.
using PathHandler = std::function<void(std::string query, std::shared_ptr<PathResponder>)>;

struct PathRoute {
  std::string prefix;  // e.g. "/cvicon/"
  PathHandler handler;
};

}  // namespace corvastel::platform
