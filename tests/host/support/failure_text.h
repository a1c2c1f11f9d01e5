#pragma once
// What a file operation answered, as text a test compares.
#include <string>
#include <variant>

#include "files/outcome.h"

namespace corvastel::files {

// The caller's error, or "" on success.
template <class T>
std::string error_of(const Outcome<T>& outcome) {
  const auto* failure = std::get_if<Failure>(&outcome);
  return failure ? failure->text : "";
}

}  // namespace corvastel::files
