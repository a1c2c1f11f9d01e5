// The dispatcher on a real application: which names it takes, what each
// command reads before its code runs, and how it answers.
#include "app/dispatch/dispatch_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "platform/runtime/app.h"
#include "support/capturing_responder.h"
#include "support/scoped_env.h"
#include "support/test_app.h"

namespace corvastel::app {
namespace {

using platform::CommandArgs;
using platform::Json;
using testing::CapturingResponder;

// Sends commands through dispatch::dispatch_command on an application from build_test_app and
// compares what a CapturingResponder caught. Each test goes through the fixture's call(), which
// returns whether the name was taken together with the responder. Argument errors are read as soon
// as call() returns, while answers that may come later need pump_until on this thread first. Tests
// that need the host's state register it themselves, because others expect the error for its
// absence.
CommandArgs json_args(Json value) { return CommandArgs{std::move(value), {}}; }
// Leaves the JSON side empty, which is not the same as json_args(nullptr): that one holds a JSON
// null. For list_folder the first gives "cannot read key", the second "missing required key".
CommandArgs raw_args(std::string bytes) { return CommandArgs{std::nullopt, std::move(bytes)}; }

// The responder is shared with the invocation, so a command may still answer after call() has
// returned. A false `handled` means the dispatcher did not take the name.
struct Call {
  bool handled = false;
  std::shared_ptr<CapturingResponder> responder;
};

class DispatchCommand : public ::testing::Test {
 protected:
  // Runs before each test, so each one starts with a new application that has no host state
  // registered. When none can be built, the test is skipped with the reason and app_ stays null.
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no application without a display: " << error;
    // The label is the one call() uses by default. Without this window, commands that read their
    // calling window would stop at that check and never reach the behaviour under test.
    ASSERT_NE(app_->windows().build({.label = "desk-0", .page = "/desk", .visible = false}),
              nullptr);
  }

  // Registers the host's state, as assembly does before the build.
  AppState& register_app_state() {
    // The namespace has to be spelled out: unqualified, the name would find this member first,
    // which takes no argument.
    app::register_app_state(app_->states());
    return app_state(*app_);
  }

  // Returns as soon as the dispatcher does, so an answer produced on another thread can still be
  // outstanding. Pass another label to act as a different calling window.
  Call call(std::string name, CommandArgs args, std::string label = "desk-0") {
    Call call;
    call.responder = std::make_shared<CapturingResponder>();
    // Name, arguments and label are moved in, but the responder is copied, so the returned Call
    // keeps its own share of it.
    platform::Invocation invocation{std::move(name), std::move(args), std::move(label),
                                    call.responder};
    call.handled = dispatch::dispatch_command(*app_, std::move(invocation));
    return call;
  }

  std::unique_ptr<platform::App> app_;
};

TEST_F(DispatchCommand, UnknownNamesAreLeftToTheBridgeUnanswered) {
  AppState& state = register_app_state();
  const std::vector<std::string> names = {"Doc_get",
                                          "doc_get ",
                                          "",
                                          std::string(30, 'x'),
                                          "OS_LOCALE",
                                          "Set_windows_icons_hidden",
                                          "set_windows_icons_hidden "};
  for (const auto& name : names) {
    // The arguments carry both a `name` for doc_get and a `hidden` for set_windows_icons_hidden. A
    // look-alike matched by mistake would thus find its argument and run, not stop at a missing
    // key.
    const auto result = call(name, json_args(Json{{"hidden", false}, {"name", "settings"}}));
    EXPECT_FALSE(result.handled) << "[" << name << "]";
    EXPECT_EQ(result.responder->answer_count(), 0) << "[" << name << "]";
  }
  // The flag starts out true and the calls above passed false, so a run of the real command would
  // show here.
  EXPECT_TRUE(state.icons_hidden()) << "a look-alike of set_windows_icons_hidden ran";
}

// One table row: a command, its arguments and the full text of the error expected. The raw bytes
// test leaves `args` null and does not read it, since it sends bytes instead.
struct Answer {
  const char* command;
  Json args;
  std::string error;
};

// What cannot be carried out is an ordinary answer here, not an error: open_item on a path that
// does not exist gives false, and shell_menu gives null.
TEST_F(DispatchCommand, ShellCommandsAnswerThroughTheirCode) {
  const struct {
    const char* command;
    Json args;
    Json value;
  } cases[] = {
      {"open_item", {{"path", "/nonexistent/corvastel/a.txt"}}, false},
      {"open_item", {{"path", "/tmp"}, {"verb", "runas"}}, false},
      {"clipboard_copy",
       {{"paths", Json::array({"::{645FF040-5081-101B-9EC6-08002B30309D}"})}, {"cut", true}},
       false},
      {"shell_menu",
       {{"paths", Json::array({"/nonexistent/corvastel/a"})}, {"x", 1}, {"y", 2}},
       nullptr},
      {"shell_menu",
       {{"paths", Json::array()},
        {"backgroundOf", "/nonexistent/corvastel"},
        {"x", 1},
        {"y", 2},
        {"extended", true}},
       nullptr},
  };
  for (const auto& c : cases) {
    const auto result = call(c.command, json_args(c.args));
    EXPECT_TRUE(result.handled) << c.command;
    // This is the application's main thread, so it has to keep running the loop while it waits, or
    // work handed to it would never be done. The assertion keeps the checks below from reading an
    // answer that has not come.
    ASSERT_TRUE(testing::pump_until([&] { return result.responder->answered(); })) << c.command;
    EXPECT_EQ(result.responder->error(), std::nullopt) << c.command << " " << c.args.dump();
    EXPECT_EQ(result.responder->value(), c.value) << c.command << " " << c.args.dump();
  }
}

TEST_F(DispatchCommand, ArgumentFailuresAreAnsweredBeforeTheCodeRuns) {
  // Registered so that set_tray_locale and set_windows_icons_hidden get past their state and fail
  // at the argument. The store stays unregistered for the document rows. The watch_set row still
  // reports `state`, because the message names the command's parameter and that command needs a
  // different state.
  AppState& state = register_app_state();
  // Messages are compared whole, so a change of wording in the dispatcher has to be repeated here.
  // Indexes count from 0: for exactName ["a", 1] the number is reported at index 1. In the
  // trash_items row with a "::{...}" name, that first entry is accepted although it does not start
  // with a slash, and the error names "d.txt" at index 1.
  const std::vector<Answer> cases = {
      {"list_folder", Json::object(), "command list_folder: missing required key `path`"},
      {"list_folder",
       {{"path", 5}},
       "command list_folder: invalid type for key `path`: expected a string, got a number"},
      {"move_items",
       {{"paths", Json::array({"/tmp/a"})},
        {"destDir", "/tmp/b"},
        {"exactName", Json::array({"a", 1})}},
       "command move_items: invalid type for key `exactName`: expected a list of strings or "
       "null, got a number at index 1"},
      {"trash_items",
       {{"paths", Json::array({"/tmp/a", false})}},
       "command trash_items: invalid type for key `paths`: expected a list of strings, got a "
       "boolean at index 1"},
      {"shell_menu",
       {{"paths", Json::array()}, {"x", "10"}, {"y", 0}},
       "command shell_menu: invalid type for key `x`: expected a number, got a string"},
      {"clipboard_copy",
       {{"paths", Json::array()}, {"cut", "true"}},
       "command clipboard_copy: invalid type for key `cut`: expected a boolean, got a string"},
      {"set_windows_icons_hidden",
       {{"hidden", "false"}},
       "command set_windows_icons_hidden: invalid type for key `hidden`: expected a boolean, got "
       "a string"},
      {"set_windows_icons_hidden",
       {{"Hidden", false}},
       "command set_windows_icons_hidden: missing required key `hidden`"},
      {"set_tray_locale",
       {{"locale", nullptr}},
       "command set_tray_locale: invalid type for key `locale`: expected a string, got null"},
      {"open_item",
       {{"path", "/tmp"}, {"verb", 1}},
       "command open_item: invalid type for key `verb`: expected a string or null, got a number"},
      // The state comes first, so without a store the document commands stop there.
      {"doc_get", {{"name", "settings"}}, "command doc_get: state `store` is not managed"},
      {"doc_get", Json::object(), "command doc_get: state `store` is not managed"},
      {"doc_set",
       {{"name", "settings"}, {"value", nullptr}, {"broadcast", "false"}},
       "command doc_set: state `store` is not managed"},
      {"watch_set",
       {{"paths", Json::array({"/tmp"})}},
       "command watch_set: state `state` is not managed"},
      // Paths that are not absolute would name items of the host's working
      // folder: refused before anything runs.
      {"rename_item",
       {{"path", "d.txt"}, {"newName", "e.txt"}},
       "command rename_item: invalid value for key `path`: expected an absolute path, got a "
       "relative one"},
      {"rename_launcher",
       {{"path", "a.desktop"}, {"name", "A"}},
       "command rename_launcher: invalid value for key `path`: expected an absolute path, got a "
       "relative one"},
      {"create_folder",
       {{"dir", ""}, {"name", "New"}},
       "command create_folder: invalid value for key `dir`: expected an absolute path, got an "
       "empty one"},
      {"move_items",
       {{"paths", Json::array({"/tmp/a", "./b"})}, {"destDir", "/tmp"}},
       "command move_items: invalid value for key `paths` at index 1: expected an absolute path, "
       "got a relative one"},
      {"move_items",
       {{"paths", Json::array({"/tmp/a"})}, {"destDir", "."}},
       "command move_items: invalid value for key `destDir`: expected an absolute path, got a "
       "relative one"},
      {"trash_items",
       {{"paths", Json::array({"::{645FF040-5081-101B-9EC6-08002B30309D}", "d.txt"})}},
       "command trash_items: invalid value for key `paths` at index 1: expected an absolute "
       "path, got a relative one"},
      {"list_folder",
       {{"path", "."}},
       "command list_folder: invalid value for key `path`: expected an absolute path, got a "
       "relative one"},
      {"open_item",
       {{"path", "d.txt"}},
       "command open_item: invalid value for key `path`: expected an absolute path, got a "
       "relative one"},
      {"clipboard_paste",
       {{"destDir", "sub"}},
       "command clipboard_paste: invalid value for key `destDir`: expected an absolute path, got "
       "a relative one"},
      {"clipboard_paste",
       {{"destDir", "/tmp"}, {"paths", Json::array({"/tmp/a", "b"})}},
       "command clipboard_paste: invalid value for key `paths` at index 1: expected an absolute "
       "path, got a relative one"},
      {"start_native_drag",
       {{"paths", Json::array({"d.txt"})}},
       "command start_native_drag: invalid value for key `paths` at index 0: expected an "
       "absolute path, got a relative one"},
      {"shell_menu",
       {{"paths", Json::array()}, {"backgroundOf", "."}, {"x", 1}, {"y", 2}},
       "command shell_menu: invalid value for key `backgroundOf`: expected an absolute path, got "
       "a relative one"},
  };
  for (const auto& c : cases) {
    // There is no pumping in this loop: the error has to be present when call() returns, so these
    // checks must finish inside the dispatch itself.
    const auto result = call(c.command, json_args(c.args));
    EXPECT_TRUE(result.handled) << c.command;
    EXPECT_EQ(result.responder->error(), c.error) << c.command << " " << c.args.dump();
  }
  // Two rows come close to switching the flag off: the string "false" under the right key, and a
  // real false under `Hidden`. Converting strings or ignoring letter case would turn the flag to
  // false.
  EXPECT_TRUE(state.icons_hidden()) << "set_windows_icons_hidden ran with a bad argument";
}

TEST_F(DispatchCommand, TheCallingWindowIsReadFirstWhereACommandTakesIt) {
  const std::vector<std::string> commands = {"desk_info", "doc_set", "shell_menu",
                                             "start_native_drag"};
  for (const auto& command : commands) {
    // Several checks would fail here at once: no window has the label "x", the store that doc_set
    // needs is not registered, and the empty object lacks required keys such as `paths` for
    // shell_menu. The window error must win over the others.
    const auto result = call(command, json_args(Json::object()), "x");
    EXPECT_EQ(
        result.responder->error(),
        "command " + command + ": the calling window `x` is not a window of this application");
  }
}

TEST_F(DispatchCommand, HostStateMissingNamesTheStateParameter) {
  // The first command gets a valid `locale` and the second reads no argument, so the unregistered
  // state is the one thing left to fail.
  for (const char* command : {"set_tray_locale", "windows_icons_hidden"}) {
    const auto result = call(command, json_args(Json{{"locale", "sv"}}));
    EXPECT_EQ(result.responder->error(),
              "command " + std::string(command) + ": state `state` is not managed");
  }
}

TEST_F(DispatchCommand, RawBytesFailAtTheFirstArgumentReadFromThem) {
  // Needed for the last two rows below: without the state they would stop at "state `state` is not
  // managed" before any argument is read.
  register_app_state();
  // The key in each message shows which argument is read first. For shell_menu that is `paths`,
  // ahead of `x` and `y`.
  const std::vector<Answer> failing = {
      {"list_folder", nullptr,
       "command list_folder: cannot read key `path`: the arguments are raw bytes, not JSON"},
      {"shell_menu", nullptr,
       "command shell_menu: cannot read key `paths`: the arguments are raw bytes, not JSON"},
      {"set_tray_locale", nullptr,
       "command set_tray_locale: cannot read key `locale`: the arguments are raw bytes, not "
       "JSON"},
      {"set_windows_icons_hidden", nullptr,
       "command set_windows_icons_hidden: cannot read key `hidden`: the arguments are raw bytes, "
       "not JSON"},
  };
  for (const auto& c : failing) {
    const auto result = call(c.command, raw_args("\x01\x02 not json"));
    EXPECT_EQ(result.responder->error(), c.error) << c.command;
  }

  const auto locale = call("os_locale", raw_args("\x01\x02 not json"));
  // The language depends on the environment the tests run in, so both possible answers pass. The
  // exact mapping is checked with a fixed environment in OsLocaleAnswersTheInterfaceLanguage.
  EXPECT_TRUE(locale.responder->value() == "sv" || locale.responder->value() == "en")
      << locale.responder->value().dump();
  const auto hidden = call("windows_icons_hidden", raw_args("\x01\x02 not json"));
  EXPECT_EQ(hidden.responder->value(), true);
  // Nothing of these is read from the body.
  const auto system = call("get_system", raw_args("\x01\x02 not json"));
  EXPECT_TRUE(system.responder->value().contains("low_power")) << system.responder->value().dump();
  const auto foreign = call("cursor_over_foreign", raw_args("\x01\x02 not json"));
  EXPECT_TRUE(foreign.responder->value().is_boolean()) << foreign.responder->value().dump();
}

TEST_F(DispatchCommand, ArgumentsThatAreNoObjectLeaveRequiredKeysMissing) {
  // These are valid JSON but have no keys. The array holds a usable path, yet it must not be taken
  // as a positional argument.
  for (const auto& args : {Json::array({"/tmp"}), Json("/tmp"), Json(nullptr)}) {
    const auto result = call("list_folder", json_args(args));
    EXPECT_EQ(result.responder->error(), "command list_folder: missing required key `path`")
        << args.dump();
    const auto no_arguments = call("get_folders", json_args(args));
    // A command that reads no argument runs all the same.
    EXPECT_EQ(no_arguments.responder->error(), std::nullopt);
    EXPECT_TRUE(no_arguments.responder->value().contains("desktop"));
  }
}

TEST_F(DispatchCommand, OsLocaleAnswersTheInterfaceLanguage) {
  struct Case {
    const char* lc_all;
    const char* expected;
  };
  for (const auto& c : {Case{"sv_SE.UTF-8", "sv"}, Case{"sv_FI.UTF-8", "sv"}, Case{"C", "en"},
                        Case{"de_DE.UTF-8", "en"}}) {
    // A new scope for each row, so that one row's variables do not carry over into the next. They
    // must be set before call(), since the language is read while the command runs.
    testing::ScopedEnv env;
    env.set("LC_ALL", c.lc_all);
    // Unset because gettext gives LANGUAGE precedence over LC_ALL, and a value left in the
    // environment could decide the result.
    env.set("LANGUAGE", std::nullopt);
    const auto result = call("os_locale", json_args(Json::object()));
    // The language part decides, not the region: sv_FI gives "sv" just as sv_SE does. Other
    // languages and the C locale fall back to "en".
    EXPECT_EQ(result.responder->value(), c.expected) << c.lc_all;
  }
}

TEST_F(DispatchCommand, OpenSettingsAnswersNullFromARuntimeWorker) {
  const auto result = call("open_settings", json_args(Json::object()));
  EXPECT_TRUE(result.handled);
  // The worker makes the window on the main thread, which is this one: the
  // dispatcher cannot have waited for it.
  EXPECT_FALSE(result.responder->answered());
  // Pumping lets this thread make the window that the worker is waiting for. Blocking here without
  // running the loop would leave both waiting for each other.
  ASSERT_TRUE(testing::pump_until([&] { return result.responder->answered(); }));
  // Checked straight after the answer, so the window has to exist by the time the command reports
  // null.
  EXPECT_TRUE(app_->windows().exists("settings"));
  EXPECT_EQ(result.responder->value(), nullptr);
  EXPECT_EQ(result.responder->error(), std::nullopt);
  // The answer has to come from the worker's own thread, even though the window was made on this
  // one.
  EXPECT_NE(result.responder->answered_on(), std::this_thread::get_id());
}

}  // namespace
}  // namespace corvastel::app
