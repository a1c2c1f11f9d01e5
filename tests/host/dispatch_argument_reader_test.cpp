// Reading a call's arguments: kinds, optional values, raw bytes, state and
// the calling window, each failure worded with the command and the key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/dispatch/argument_reader.h"
#include "platform/runtime/windows.h"

namespace corvastel::app::dispatch {
namespace {

using platform::CommandArgs;
using platform::Json;

// JSON arguments leave the raw bytes empty.
CommandArgs json_args(Json value) { return CommandArgs{std::move(value), {}}; }
// An absent JSON value is what marks the arguments as raw bytes; the bytes are not parsed even
// when they look like JSON.
CommandArgs raw_args(std::string bytes) { return CommandArgs{std::nullopt, std::move(bytes)}; }

// One call's surroundings: its arguments, the registered state and the one
// window of the application ("desk-0", with no widget behind it).
struct Call {
  explicit Call(CommandArgs call_args, std::string command_name = "cmd",
                std::string calling_label = "desk-0")
      : command(std::move(command_name)),
        label(std::move(calling_label)),
        args(std::move(call_args)) {}

  // Makes a fresh reader over this call. The window lookup captures this, so the Call must stay in
  // place and outlive the reader. A reader keeps its first failure, which is why tests that go on
  // after one ask for a new reader.
  ArgumentReader reader() {
    return ArgumentReader(
        command, args, states,
        [this](const std::string& l) { return l == window.label() ? &window : nullptr; }, label);
  }

  std::string command;
  std::string label;
  CommandArgs args;
  platform::StateRegistry states;
  platform::Window window{"desk-0", nullptr};
};

// A read of one key, by kind.
struct Read {
  // Names the row in a failure message; it plays no part in the read.
  const char* kind;
  // The value read is dropped, as tests that loop over these rows look only at the error.
  std::function<void(ArgumentReader&, std::string_view)> read;
};

// Reads that fail when their key is missing. Together with the optional list below it lets one
// test cover each kind.
const std::vector<Read> kRequired = {
    {"text", [](ArgumentReader& in, std::string_view key) { in.text(key); }},
    {"boolean", [](ArgumentReader& in, std::string_view key) { in.boolean(key); }},
    {"number", [](ArgumentReader& in, std::string_view key) { in.number(key); }},
    {"texts", [](ArgumentReader& in, std::string_view key) { in.texts(key); }},
    {"any", [](ArgumentReader& in, std::string_view key) { in.any(key); }},
};

// Reads for which a missing key, or null, is a valid answer.
const std::vector<Read> kOptional = {
    {"optional text", [](ArgumentReader& in, std::string_view key) { in.optional_text(key); }},
    {"optional boolean",
     [](ArgumentReader& in, std::string_view key) { in.optional_boolean(key); }},
    {"optional texts", [](ArgumentReader& in, std::string_view key) { in.optional_texts(key); }},
};

TEST(DispatchArgumentReader, MissingRequiredKeyNamesCommandAndKey) {
  for (const auto& read : kRequired) {
    // A new call and reader for each kind, because a failure left by one kind would hide the
    // result of the next.
    Call call(json_args(Json::object({{"other", 1}})), "list_folder");
    auto in = call.reader();
    read.read(in, "path");
    EXPECT_EQ(in.error(), "command list_folder: missing required key `path`") << read.kind;
  }
}

TEST(DispatchArgumentReader, AbsentOrNullOptionalIsNoError) {
  // The two forms of absence: no key at all, and the key with null.
  for (const auto& args : {Json::object(), Json{{"verb", nullptr}}}) {
    for (const auto& read : kOptional) {
      Call call(json_args(args));
      auto in = call.reader();
      read.read(in, "verb");
      EXPECT_TRUE(in.ok()) << read.kind << " " << args.dump();
    }
  }
}

TEST(DispatchArgumentReader, ArgumentsThatAreNoObjectHoldNoKeys) {
  // A list that contains "path" and the plain string "path" must not pass for an object with that
  // key. The error is the one for a missing key, not one about the kind of the arguments.
  for (const auto& args : {Json::array({"path"}), Json("path"), Json(nullptr), Json(5)}) {
    for (const auto& read : kRequired) {
      Call call(json_args(args), "list_folder");
      auto in = call.reader();
      read.read(in, "path");
      EXPECT_EQ(in.error(), "command list_folder: missing required key `path`")
          << read.kind << " " << args.dump();
    }
    // The optional reads see the same arguments as empty and succeed.
    for (const auto& read : kOptional) {
      Call call(json_args(args));
      auto in = call.reader();
      read.read(in, "path");
      EXPECT_TRUE(in.ok()) << read.kind << " " << args.dump();
    }
  }
}

TEST(DispatchArgumentReader, RawBytesFailEveryReadOfTheArguments) {
  std::vector<Read> all = kRequired;
  // Optional reads are included: unlike arguments that are no object, raw bytes are an error for
  // them too and not an absence.
  all.insert(all.end(), kOptional.begin(), kOptional.end());
  for (const auto& read : all) {
    // The bytes spell a JSON object that has the key, so the read would succeed if they were
    // parsed.
    Call call(raw_args("{\"path\": \"/tmp\"}"), "list_folder");
    auto in = call.reader();
    read.read(in, "path");
    EXPECT_EQ(in.error(),
              "command list_folder: cannot read key `path`: the arguments are raw bytes, not JSON")
        << read.kind;
  }
}

TEST(DispatchArgumentReader, RawBytesLeaveStateAndCallingWindowReadable) {
  Call call(raw_args("bytes"), "shell_menu");
  // Has to be registered before the state is read below, or that read would fail.
  call.states.manage(std::make_shared<AppState>());
  auto in = call.reader();
  // The window and the state do not come from the arguments, so raw bytes do not matter to them.
  EXPECT_EQ(in.calling_window(), &call.window);
  EXPECT_NE(in.state("state", [](const auto& s) { return try_app_state(s); }), nullptr);
  EXPECT_TRUE(in.ok());
  // The failing read comes last, because after a failure the reads above would return nothing.
  in.texts("paths");
  EXPECT_EQ(in.error(),
            "command shell_menu: cannot read key `paths`: the arguments are raw bytes, not JSON");
}

// One read of the key "k" with a value of the wrong kind, and the end of the message it must give.
struct WrongKind {
  const char* kind;
  std::function<void(ArgumentReader&)> read;  // reads the key "k"
  Json value;
  std::string expected;  // after "command cmd: invalid type for key `k`: "
};

TEST(DispatchArgumentReader, WrongKindNamesCommandKeyAndExpectedKind) {
  // Nothing is converted: 0 and "false" are no booleans, "10" and true are no numbers. For a
  // required key null is a wrong kind, not a missing key. In a list the first bad element is named
  // by its index from zero, so ["a", 1] reports index 1. The optional kinds add "or null" to what
  // they expected.
  const std::vector<WrongKind> cases = {
      {"text", [](auto& in) { in.text("k"); }, 5, "expected a string, got a number"},
      {"text", [](auto& in) { in.text("k"); }, nullptr, "expected a string, got null"},
      {"text", [](auto& in) { in.text("k"); }, Json::array(), "expected a string, got a list"},
      {"boolean", [](auto& in) { in.boolean("k"); }, "false", "expected a boolean, got a string"},
      {"boolean", [](auto& in) { in.boolean("k"); }, 0, "expected a boolean, got a number"},
      {"number", [](auto& in) { in.number("k"); }, "10", "expected a number, got a string"},
      {"number", [](auto& in) { in.number("k"); }, true, "expected a number, got a boolean"},
      {"texts", [](auto& in) { in.texts("k"); }, Json::array({"a", 1}),
       "expected a list of strings, got a number at index 1"},
      {"texts", [](auto& in) { in.texts("k"); }, Json::array({nullptr}),
       "expected a list of strings, got null at index 0"},
      {"texts", [](auto& in) { in.texts("k"); }, "a", "expected a list of strings, got a string"},
      {"texts", [](auto& in) { in.texts("k"); }, Json::object(),
       "expected a list of strings, got an object"},
      {"optional text", [](auto& in) { in.optional_text("k"); }, 5,
       "expected a string or null, got a number"},
      {"optional boolean", [](auto& in) { in.optional_boolean("k"); }, "false",
       "expected a boolean or null, got a string"},
      {"optional texts", [](auto& in) { in.optional_texts("k"); }, Json::array({"a.txt", 2}),
       "expected a list of strings or null, got a number at index 1"},
  };
  for (const auto& c : cases) {
    Call call(json_args(Json{{"k", c.value}}));
    auto in = call.reader();
    c.read(in);
    EXPECT_EQ(in.error(), "command cmd: invalid type for key `k`: " + c.expected)
        << c.kind << " " << c.value.dump();
  }
}

TEST(DispatchArgumentReader, ValuesOfTheirKindAreReadAsGiven) {
  // The empty string, false and the empty list are ordinary values here and must not be taken for
  // missing ones.
  Call call(json_args(Json{{"name", ""},
                           {"flag", false},
                           {"x", 10},
                           {"y", 10.5},
                           {"big", 9007199254740993LL},
                           {"none", Json::array()},
                           {"paths", Json::array({"/a", "/b c"})},
                           {"value", nullptr},
                           {"doc", {{"z", 1}, {"a", 2}}}}));
  auto in = call.reader();
  EXPECT_EQ(in.text("name"), "");
  EXPECT_FALSE(in.boolean("flag"));
  EXPECT_EQ(in.number("x"), 10.0);
  EXPECT_EQ(in.number("y"), 10.5);
  // The value is 2^53 + 1, halfway between the doubles ending in 992 and 994; rounding to even
  // gives 992. No error is raised for the lost digit.
  EXPECT_EQ(in.number("big"), 9007199254740992.0);  // the nearest double
  EXPECT_TRUE(in.texts("none").empty());
  EXPECT_EQ(in.texts("paths"), (std::vector<std::string>{"/a", "/b c"}));
  // any() asks only that the key is there, so null is a value to it, while the other required
  // reads refuse null.
  EXPECT_TRUE(in.any("value").is_null());
  // The keys are written in another order than above; objects compare by content.
  EXPECT_EQ(in.any("doc"), (Json{{"a", 2}, {"z", 1}}));
  EXPECT_TRUE(in.ok()) << in.error().value_or("");
}

TEST(DispatchArgumentReader, OptionalNullReadsAsAbsent) {
  // move_items' exactName: null and a missing key select the same behaviour.
  for (const auto& args : {Json{{"exactName", nullptr}}, Json::object()}) {
    Call call(json_args(args));
    auto in = call.reader();
    // The result is nullopt and not an empty list, so a caller can tell "not given" from "given
    // without names".
    EXPECT_EQ(in.optional_texts("exactName"), std::nullopt) << args.dump();
    EXPECT_EQ(in.optional_text("verb"), std::nullopt);
    EXPECT_EQ(in.optional_boolean("broadcast"), std::nullopt);
    EXPECT_TRUE(in.ok());
  }
  Call given(json_args(
      Json{{"exactName", Json::array({"a.txt"})}, {"verb", "open"}, {"broadcast", false}}));
  auto in = given.reader();
  EXPECT_EQ(in.optional_texts("exactName"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(in.optional_text("verb"), "open");
  // An optional that holds false, which must stay distinct from the nullopt of an absent key.
  EXPECT_EQ(in.optional_boolean("broadcast"), false);
  EXPECT_TRUE(in.ok());
}

TEST(DispatchArgumentReader, KeysMatchExactlyAndOthersAreIgnored) {
  // Neither another case nor a trailing blank matches "path", so the key counts as missing.
  Call call(json_args(Json{{"Path", "/a"}, {"path ", "/b"}, {"extra", 1}}), "list_folder");
  auto in = call.reader();
  in.text("path");
  EXPECT_EQ(in.error(), "command list_folder: missing required key `path`");

  // Surplus keys are no error, whatever kind their values have.
  Call ignored(json_args(Json{{"path", "/a"}, {"extra", Json::array({1, 2})}}));
  auto reader = ignored.reader();
  EXPECT_EQ(reader.text("path"), "/a");
  EXPECT_TRUE(reader.ok());
}

TEST(DispatchArgumentReader, FirstFailureStandsAndLaterReadsDoNothing) {
  // Each read below would fail by itself: "paths" is missing, "b" is a string, the state lookup
  // gives null and "nobody" is not a window. Only the first may be reported.
  Call call(json_args(Json{{"b", "not a boolean"}}), "clipboard_copy", "nobody");
  // Counts runs of the state lookup, to show that it is not even called after a failure.
  int lookups = 0;
  auto in = call.reader();
  // The first failure; the final check expects exactly this one.
  in.texts("paths");
  in.boolean("b");
  auto state = in.state("state", [&](const platform::StateRegistry&) {
    ++lookups;
    return std::shared_ptr<AppState>();
  });
  EXPECT_EQ(in.calling_window(), nullptr);
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(in.error(), "command clipboard_copy: missing required key `paths`");
}

TEST(DispatchArgumentReader, UnregisteredStateNamesParameterAndCommand) {
  Call call(json_args(Json{{"name", "settings"}}), "doc_get");
  auto in = call.reader();
  // The first argument is used only to word the error; the function does the lookup, and null from
  // it means that the state is not registered.
  EXPECT_EQ(in.state("state", [](const auto& s) { return try_app_state(s); }), nullptr);
  EXPECT_EQ(in.error(), "command doc_get: state `state` is not managed");

  call.states.manage(std::make_shared<AppState>());
  // The first reader has already failed and would stay so; a new one is needed to see the
  // registered state.
  auto registered = call.reader();
  // Shared pointers compare by address, so this must be the registered object itself and not an
  // equal one.
  EXPECT_EQ(registered.state("state", [](const auto& s) { return try_app_state(s); }),
            try_app_state(call.states));
  EXPECT_TRUE(registered.ok());
}

TEST(DispatchArgumentReader, CallingWindowMustBeOneOfTheApplication) {
  // The label "x" is not the "desk-0" of the one window, so the lookup gives null and the reader
  // turns that into an error.
  Call stranger(json_args(Json::object()), "desk_info", "x");
  auto in = stranger.reader();
  EXPECT_EQ(in.calling_window(), nullptr);
  EXPECT_EQ(in.error(),
            "command desk_info: the calling window `x` is not a window of this "
            "application");

  Call own(json_args(Json::object()), "desk_info", "desk-0");
  auto reader = own.reader();
  // Compares addresses: the reader hands out the application's own window.
  EXPECT_EQ(reader.calling_window(), &own.window);
  EXPECT_TRUE(reader.ok());
}

}  // namespace
}  // namespace corvastel::app::dispatch
