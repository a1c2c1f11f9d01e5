// The host's own commands: the tray's language, the icons-hidden flag with
// its check mark and event.
#include "app/host_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/dispatch/dispatch_command.h"
#include "app/icons_hidden.h"
#include "app/tray_texts.h"
#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"
#include "support/capturing_responder.h"
#include "support/desk_app_test.h"
#include "support/event_listener.h"
#include "support/fake_menu_item.h"
#include "support/test_app.h"

namespace corvastel::app {
namespace {

using platform::Json;
using testing::FakeTray;

// The tests on this fixture call the command functions directly on a local AppState, without an
// application. As relabels are done by the time a call returns, the fake tray can be checked
// straight after it, with no pumping.
class HostCommandTray : public ::testing::Test {
 protected:
  // Menu changes run at once on the main thread, which this test thread is.
  void SetUp() override { platform::mark_main_thread(); }
};

// The locale is compared as given, without trimming, case folding or cutting off a region: "sv_SE"
// and " sv" both get the texts of tray_texts(false), as does "auto", whatever the machine's
// language.
TEST_F(HostCommandTray, SetTrayLocaleIsSwedishOnlyForExactlySv) {
  struct Case {
    const char* locale;
    bool swedish;
  };
  for (const auto& c : {Case{"sv", true}, Case{"en", false}, Case{"auto", false}, Case{"", false},
                        Case{"SV", false}, Case{"sv_SE", false}, Case{" sv", false}}) {
    // A new state and tray for each case, so the log holds the calls of this case alone.
    AppState state;
    FakeTray tray;
    tray.store_in(state);

    const auto answer = set_tray_locale(state, c.locale);
    EXPECT_EQ(std::get<platform::OrderedJson>(answer), nullptr) << c.locale;

    const TrayTexts& texts = tray_texts(c.swedish);
    const std::vector<std::string> expected = {
        "windows_icons text " + std::string(texts.windows_icons),
        "settings text " + std::string(texts.settings),
        "quit text " + std::string(texts.quit),
    };
    // The whole log is compared, so the order counts and a fourth call, such as one setting the
    // check mark, would fail here.
    EXPECT_EQ(tray.log->calls, expected) << "[" << c.locale << "]";
    EXPECT_EQ(tray.windows_icons->checked(), true) << "the check mark was touched";
  }
}

TEST_F(HostCommandTray, SetTrayLocaleWithoutTrayChangesNothingAndAnswersNull) {
  AppState state;
  EXPECT_EQ(std::get<platform::OrderedJson>(set_tray_locale(state, "sv")), nullptr);
  state.with_tray([](std::optional<TrayItems>& tray) { EXPECT_FALSE(tray.has_value()); });
}

// The failing item is the middle one of three: the first keeps its new text, so nothing is rolled
// back, and the last still gets its own. The command answers null all the same.
TEST_F(HostCommandTray, AFailedRelabelKeepsItsTextAndStopsNoOther) {
  AppState state;
  FakeTray tray;
  tray.store_in(state);
  tray.settings->failing = true;

  EXPECT_EQ(std::get<platform::OrderedJson>(set_tray_locale(state, "sv")), nullptr);
  EXPECT_EQ(tray.windows_icons->text(), tray_texts(true).windows_icons);
  EXPECT_EQ(tray.settings->text(), "old");
  EXPECT_EQ(tray.quit->text(), tray_texts(true).quit);
}

TEST_F(HostCommandTray, WindowsIconsHiddenAnswersTheFlag) {
  AppState state;
  EXPECT_EQ(std::get<platform::OrderedJson>(windows_icons_hidden(state)), true)
      << "hidden at first";
  state.store_icons_hidden(false);
  EXPECT_EQ(std::get<platform::OrderedJson>(windows_icons_hidden(state)), false);
}

// The flag on a real application: the tray's check mark, the command that
// reads it back, and the event that every listening page receives.
class HostCommandIconsHidden : public testing::DeskAppTest {
 protected:
  // Runs a command through the dispatcher and reads the answer as soon as dispatch returns, so it
  // suits only commands that have answered by then. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  Json call(const std::string& name, Json args) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    EXPECT_TRUE(dispatch::dispatch_command(
        *app_, platform::Invocation{name, platform::CommandArgs{std::move(args), {}}, "desk-0",
                                    responder}));
    EXPECT_EQ(responder->error(), std::nullopt) << name;
    return responder->value();
  }
};

TEST_F(HostCommandIconsHidden, SetWindowsIconsHiddenSetsCheckMarkFlagAndEvent) {
  FakeTray tray;
  tray.store_in(app_state(*app_));
  // Listens before the first command is sent, as an event emitted earlier could be missed.
  testing::EventListener listener(*app_, "desk-0", "windows-icons-hidden");
  ASSERT_TRUE(listener.listening());

  // From the start value (hidden) to shown and back.
  for (bool hidden : {false, true}) {
    tray.log->calls.clear();
    // Payloads pile up over both rounds. Waiting for more than this count keeps the second round
    // from taking the first one's event for its own.
    const size_t events_before = listener.payloads().size();

    EXPECT_EQ(call("set_windows_icons_hidden", Json{{"hidden", hidden}}), nullptr);

    // The check mark is the flag's opposite: hidden false logs "windows_icons checked true".
    EXPECT_EQ(tray.log->calls, std::vector<std::string>{std::string("windows_icons checked ") +
                                                        (hidden ? "false" : "true")});
    EXPECT_EQ(tray.windows_icons->checked(), !hidden);
    EXPECT_EQ(call("windows_icons_hidden", Json::object()), hidden);
    // The event reaches the page later than the answer, so it is waited for, while the mark and
    // flag are checked at once.
    ASSERT_TRUE(testing::pump_until([&] { return listener.payloads().size() > events_before; }));
    EXPECT_EQ(listener.payloads().back(), hidden);
  }
}

TEST_F(HostCommandIconsHidden, WithoutTrayTheFlagAndEventStillChange) {
  testing::EventListener listener(*app_, "desk-0", "windows-icons-hidden");
  ASSERT_TRUE(listener.listening());

  // The flag starts as true, so false is a real change.
  set_icons_hidden(*app_, false);

  EXPECT_FALSE(app_state(*app_).icons_hidden());
  // ASSERT, because front() on an empty list would be undefined.
  ASSERT_TRUE(testing::pump_until([&] { return !listener.payloads().empty(); }));
  EXPECT_EQ(listener.payloads().front(), false);
}

}  // namespace
}  // namespace corvastel::app
