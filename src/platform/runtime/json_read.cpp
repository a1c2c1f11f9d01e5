#include "platform/runtime/json_read.h"

namespace corvastel::platform {
namespace {

// Whether arrays and objects nest deeper than `limit` outside strings. Exact
// for valid JSON; invalid text fails the parse that follows anyway.
bool nested_deeper_than(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

JsonRead read_json(std::string_view text) {
  JsonRead read;
  if (nested_deeper_than(text, kMaxJsonDepth)) {
    read.too_deep = true;
    return read;
  }
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!value.is_discarded()) read.value = std::move(value);
  return read;
}

std::string too_deep_text() {
  return "the value nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) +
         " levels";
}

}  // namespace corvastel::platform
