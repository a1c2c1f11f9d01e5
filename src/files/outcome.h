#pragma once
// What a file operation answers: its value, or the error text the page sees.
#include <string>
#include <variant>

namespace corvastel::files {

struct Failure {
  std::string text;
};

template <class T>
using Outcome = std::variant<T, Failure>;

}  // namespace corvastel::files
