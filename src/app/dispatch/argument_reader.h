#pragma once
// Reads one call's arguments in a command's order. The first failure is kept
// as the call's error and every later read does nothing, so a command reads
// all its arguments and then checks ok() once before its code runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/invocation.h"
#include "platform/runtime/json.h"
#include "platform/runtime/state_registry.h"

namespace corvastel::platform {
class Window;
}

namespace corvastel::app::dispatch {

class ArgumentReader {
 public:
  // The application's window of a label, or null when it has none.
  using WindowLookup = std::function<platform::Window*(const std::string& label)>;

  ArgumentReader(std::string_view command, const platform::CommandArgs& args,
                 const platform::StateRegistry& states, WindowLookup find_window,
                 std::string label);

  // Values read from the arguments object. After a failure each answers an
  // empty value that nobody uses.
  std::string text(std::string_view key);
  bool boolean(std::string_view key);
  double number(std::string_view key);
  std::vector<std::string> texts(std::string_view key);
  platform::Json any(std::string_view key);

  // Paths of items: absolute, or a desktop shell item ("::" and its id). A
  // path that is neither would name something in the host's working folder,
  // which no page means: the call fails before its code runs.
  // `empty_names_nothing` lets "" through as a path that names no folder.
  std::string path(std::string_view key, bool empty_names_nothing = false);
  std::vector<std::string> paths(std::string_view key, bool empty_names_nothing = false);
  std::optional<std::string> optional_path(std::string_view key);
  std::optional<std::vector<std::string>> optional_paths(std::string_view key);

  // Absent when the key is missing or null; any other value must be of the
  // kind.
  std::optional<std::string> optional_text(std::string_view key);
  std::optional<bool> optional_boolean(std::string_view key);
  std::optional<std::vector<std::string>> optional_texts(std::string_view key);

  // A piece of shared state, found by `lookup` in the registry; `parameter`
  // names it in the error when it is not registered.
  template <class Lookup>
  auto state(std::string_view parameter, Lookup&& lookup)
      -> decltype(lookup(std::declval<const platform::StateRegistry&>())) {
    if (error_) return nullptr;
    auto found = lookup(states_);
    if (!found) fail_state(parameter);
    return found;
  }

  // The window whose page made the call.
  platform::Window* calling_window();

  bool ok() const { return !error_.has_value(); }
  // The first failure, worded for the page.
  const std::optional<std::string>& error() const { return error_; }

 private:
  // The value under `key`, or null when it is absent (optional), missing
  // (required: failed) or unreadable (failed).
  const platform::Json* find(std::string_view key, bool optional);
  // Whether the value is of the kind that `expected` names; fails if not.
  using Mismatch = std::optional<std::string> (*)(const platform::Json&);
  bool check(std::string_view key, const platform::Json& value, std::string_view expected,
             Mismatch mismatch, bool optional);
  void fail(std::string message);
  // Fails unless `path` is one that a page may pass (see path()).
  void check_path(std::string_view key, const std::string& path, std::string_view where = "",
                  bool empty_names_nothing = false);
  void fail_state(std::string_view parameter);

  std::string command_;
  const platform::CommandArgs& args_;
  const platform::StateRegistry& states_;
  WindowLookup find_window_;
  std::string label_;
  std::optional<std::string> error_;
};

}  // namespace corvastel::app::dispatch
