/*
 * Turns the JSON arguments of a call into typed C++ values and keeps one error text per call. A
 * typed read goes through find, which locates the key, and then check, which asks a mismatch
 * function whether the value has the wanted kind; the path readers add check_path on top. Failures
 * end in fail, which keeps the first message, and from then on find and calling_window return
 * null, so later reads give empty values. The reader holds references to the arguments and the
 * state registry, so both must outlive it.
 */
#include "app/dispatch/argument_reader.h"

#include <utility>

namespace corvastel::app::dispatch {

using platform::Json;

namespace {

// How a page would name the JSON value it sent.
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "binary data";
  }
}

// A mismatch function answers nullopt for a good value and otherwise the words that check puts
// after "got".
std::optional<std::string> not_text(const Json& value) {
  if (value.is_string()) return std::nullopt;
  return describe(value);
}

std::optional<std::string> not_boolean(const Json& value) {
  if (value.is_boolean()) return std::nullopt;
  return describe(value);
}

std::optional<std::string> not_number(const Json& value) {
  if (value.is_number()) return std::nullopt;
  return describe(value);
}

// A wrong element is reported with its position: ["a", 3] gives "a number at index 1". An empty
// list passes, as it has no element to reject.
std::optional<std::string> not_texts(const Json& value) {
  if (!value.is_array()) return describe(value);
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string()) return describe(value[i]) + " at index " + std::to_string(i);
  }
  return std::nullopt;
}

std::string in_backticks(std::string_view name) { return "`" + std::string(name) + "`"; }

}  // namespace

ArgumentReader::ArgumentReader(std::string_view command, const platform::CommandArgs& args,
                               const platform::StateRegistry& states, WindowLookup find_window,
                               std::string label)
    : command_(command),
      args_(args),
      states_(states),
      find_window_(std::move(find_window)),
      label_(std::move(label)) {}

void ArgumentReader::fail(std::string message) {
  // Later failures are dropped, so the page sees the first one in reading order. An open_item call
  // without its path gives "command open_item: missing required key `path`".
  if (!error_) error_ = "command " + command_ + ": " + message;
}

void ArgumentReader::fail_state(std::string_view parameter) {
  fail("state " + in_backticks(parameter) + " is not managed");
}

const Json* ArgumentReader::find(std::string_view key, bool optional) {
  if (error_) return nullptr;
  // Raw bytes fail optional reads too, whereas JSON that is not an object counts as having no
  // keys.
  if (!args_.json) {
    fail("cannot read key " + in_backticks(key) + ": the arguments are raw bytes, not JSON");
    return nullptr;
  }
  // Arguments that are JSON but no object hold no keys at all.
  const Json& object = *args_.json;
  if (object.is_object()) {
    auto it = object.find(std::string(key));
    if (it != object.end()) {
      if (optional && it->is_null()) return nullptr;  // null leaves an optional argument out
      // Points into the caller's arguments without a copy. A null under a required key gets this
      // far, so text reports "got null" while any accepts it.
      return &*it;
    }
  }
  if (!optional) fail("missing required key " + in_backticks(key));
  return nullptr;
}

bool ArgumentReader::check(std::string_view key, const Json& value, std::string_view expected,
                           Mismatch mismatch, bool optional) {
  auto wrong = mismatch(value);
  if (!wrong) return true;
  // For a number under the optional key verb this reads "invalid type for key `verb`: expected a
  // string or null, got a number".
  fail("invalid type for key " + in_backticks(key) + ": expected " + std::string(expected) +
       (optional ? " or null" : "") + ", got " + *wrong);
  return false;
}

namespace {
constexpr std::string_view kText = "a string";
constexpr std::string_view kBoolean = "a boolean";
constexpr std::string_view kNumber = "a number";
constexpr std::string_view kTexts = "a list of strings";
}  // namespace

std::string ArgumentReader::text(std::string_view key) {
  const Json* value = find(key, false);
  if (!value || !check(key, *value, kText, not_text, false)) return {};
  return value->get<std::string>();
}

bool ArgumentReader::boolean(std::string_view key) {
  const Json* value = find(key, false);
  if (!value || !check(key, *value, kBoolean, not_boolean, false)) return false;
  return value->get<bool>();
}

double ArgumentReader::number(std::string_view key) {
  const Json* value = find(key, false);
  if (!value || !check(key, *value, kNumber, not_number, false)) return 0;
  return value->get<double>();
}

std::vector<std::string> ArgumentReader::texts(std::string_view key) {
  const Json* value = find(key, false);
  if (!value || !check(key, *value, kTexts, not_texts, false)) return {};
  return value->get<std::vector<std::string>>();
}

// No kind is checked, so an explicit null comes back as a null value without an error. A missing
// key gives the same null value but sets the error, so ok() tells them apart.
Json ArgumentReader::any(std::string_view key) {
  const Json* value = find(key, false);
  return value ? *value : Json();
}

std::optional<std::string> ArgumentReader::optional_text(std::string_view key) {
  const Json* value = find(key, true);
  // nullopt can mean an absent key, a null or a failed read, so a caller that branches on it still
  // needs the ok() test.
  if (!value || !check(key, *value, kText, not_text, true)) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> ArgumentReader::optional_boolean(std::string_view key) {
  const Json* value = find(key, true);
  if (!value || !check(key, *value, kBoolean, not_boolean, true)) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::vector<std::string>> ArgumentReader::optional_texts(std::string_view key) {
  const Json* value = find(key, true);
  if (!value || !check(key, *value, kTexts, not_texts, true)) return std::nullopt;
  return value->get<std::vector<std::string>>();
}

void ArgumentReader::check_path(std::string_view key, const std::string& path,
                                std::string_view where, bool empty_names_nothing) {
  // "/home/a" and any text that begins with "::" pass, while "docs/a" is reported as a relative
  // path. An empty path fails unless the caller lets it through.
  if (path.starts_with('/') || path.starts_with("::") || (path.empty() && empty_names_nothing))
    return;
  fail("invalid value for key " + in_backticks(key) + std::string(where) +
       ": expected an absolute path, got " + (path.empty() ? "an empty one" : "a relative one"));
}

std::string ArgumentReader::path(std::string_view key, bool empty_names_nothing) {
  std::string value = text(key);
  if (ok()) check_path(key, value, "", empty_names_nothing);
  return value;
}

std::vector<std::string> ArgumentReader::paths(std::string_view key, bool empty_names_nothing) {
  std::vector<std::string> values = texts(key);
  // Stops at the first bad path: for ["/a", "b"] the error names index 1. The whole list is still
  // returned, so ok() must be tested before it is used.
  for (size_t i = 0; i < values.size() && ok(); ++i)
    check_path(key, values[i], " at index " + std::to_string(i), empty_names_nothing);
  return values;
}

std::optional<std::string> ArgumentReader::optional_path(std::string_view key) {
  auto value = optional_text(key);
  if (value && ok()) check_path(key, *value);
  return value;
}

std::optional<std::vector<std::string>> ArgumentReader::optional_paths(std::string_view key) {
  auto values = optional_texts(key);
  for (size_t i = 0; values && i < values->size() && ok(); ++i)
    check_path(key, (*values)[i], " at index " + std::to_string(i));
  return values;
}

platform::Window* ArgumentReader::calling_window() {
  if (error_) return nullptr;
  // An empty lookup function is treated like an unknown label, since calling it would throw.
  platform::Window* window = find_window_ ? find_window_(label_) : nullptr;
  if (!window)
    fail("the calling window " + in_backticks(label_) + " is not a window of this application");
  return window;
}

}  // namespace corvastel::app::dispatch
