#pragma once
// Reading JSON that comes from outside the host (command arguments, page
// messages, event frames, document files): the text is refused when its
// arrays and objects nest deeper than any real value does, before it is
// parsed, so that nothing later walks a value deep enough to run out of stack.
#include <optional>
#include <string_view>

#include "platform/runtime/json.h"

namespace corvastel::platform {

// Arrays and objects inside one another, the outermost counting as 1.
inline constexpr size_t kMaxJsonDepth = 128;

struct JsonRead {
  std::optional<Json> value;  // absent: not JSON, or nested too deep
  bool too_deep = false;
};

// One JSON value (white space around it allowed, nothing else); never throws.
JsonRead read_json(std::string_view text);

// The words for a refusal of too deep a value.
std::string too_deep_text();

}  // namespace corvastel::platform
