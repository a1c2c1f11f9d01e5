#pragma once
// What a file operation answers: its value, or the error text the page sees.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvastel::files {

struct Failure {
  std::string text;
};

template <class T>
using Outcome = std::variant<T, Failure>;

// What an operation over several items did before it ended: the results of
// the items done, in order, and the failure that stopped it, if one did.
template <class T>
struct Partial {
  std::vector<T> done;
  std::optional<Failure> failure;
};

// A partial run as all or nothing: the failure, or every result.
template <class T>
Outcome<std::vector<T>> whole(Partial<T> partial) {
  if (partial.failure) return std::move(*partial.failure);
  return std::move(partial.done);
}

}  // namespace corvastel::files
