#pragma once
// The messages that a page sends over its web view's script-message channel,
// and the replies it gets. A message is JSON text: {"command": name, "args":
// {...}} or {"operation": "set:operation", "args": {...}}. Nothing in it names
// the calling window: the host takes that from the web view. A reply is
// {"ok": value} or {"error": text}, the text being the same bare string that
// the HTTP bridge answers with.
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/invocation.h"

namespace corvastel::platform {

struct PageMessage {
  enum class Kind { Command, Operation };
  Kind kind = Kind::Command;
  std::string name;
  Json args = Json::object();
};

// The message, or the text of the error to reply with.
std::variant<PageMessage, std::string> read_page_message(std::string_view text);

std::string page_reply_text(const CommandResult& result);

}  // namespace corvastel::platform
