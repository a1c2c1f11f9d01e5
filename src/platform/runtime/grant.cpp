/*
 * Answers permission questions by matching names against glob patterns or exact entries; an empty
 * list or set allows nothing.
 */
#include "platform/runtime/grant.h"

#include <algorithm>

namespace corvastel::platform {

bool glob_match(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and retries after it: for "a*c" on "abc", 'c'
      // fails against 'b', mark goes from 1 to 2, and 'c' then matches.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Grant::window_allowed(std::string_view label) const {
  return std::any_of(windows.begin(), windows.end(),
                     [&](const std::string& pattern) { return glob_match(pattern, label); });
}

bool Grant::operation_allowed(std::string_view label, std::string_view operation) const {
  // Labels go through globs, but the operation must equal an entry exactly: a '*' in an entry is a
  // plain character.
  return window_allowed(label) && operations.contains(std::string(operation));
}

bool Grant::opener_allows(std::string_view address) const {
  return std::any_of(opener_scope.begin(), opener_scope.end(),
                     [&](const std::string& pattern) { return glob_match(pattern, address); });
}

}  // namespace corvastel::platform
