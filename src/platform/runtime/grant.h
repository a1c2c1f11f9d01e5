#pragma once
// The permission grant for the framework's own operations that pages call:
// which windows may call them, from which origin, and which operations.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

// Shell-style glob: "*" any run of characters, "?" one character.
bool glob_match(std::string_view pattern, std::string_view text);

struct Grant {
  std::vector<std::string> windows;       // glob patterns of window labels
  std::set<std::string> operations;       // "set:operation", e.g. "process:restart"
  std::vector<std::string> opener_scope;  // glob patterns of addresses the opener may open

  bool window_allowed(std::string_view label) const;
  bool operation_allowed(std::string_view label, std::string_view operation) const;
  bool opener_allows(std::string_view address) const;
};

}  // namespace corvastel::platform
