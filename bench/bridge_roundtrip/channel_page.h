#pragma once
// The product's path in WebKitGTK: the desk page in a real web view of the
// application (real dispatcher, real message channel), next to an echo
// handler registered on the same view's channel. Blocks of calls are timed
// in the page, whose timer has millisecond steps.
#include <memory>
#include <string>

namespace bench {

class ChannelPage {
 public:
  // Builds the application in this process (this thread becomes its main
  // thread) and waits for the desk page. Needs a display.
  ChannelPage();
  ~ChannelPage();

  // Milliseconds, by the page's clock, for `calls` sequential round trips of
  // os_locale through the handler `handler` ("corvastel" or "echo").
  double time_block(const std::string& handler, int calls);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

inline constexpr const char* kEchoHandler = "echo";

}  // namespace bench
