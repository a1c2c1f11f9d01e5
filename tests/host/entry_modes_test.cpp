// The command-line modes: the choice as a pure function, the process-id
// rules, and the real executable in each short mode and as the watchdog chain.
#include "app/entry_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"
#include "support/private_home.h"

namespace corvastel::app {

// Tests how a command line becomes a mode with a process id, first through choose_mode and
// parse_process_id, then by running CORVASTEL_EXE. The process tests hold a live child to be
// watched and receive the orphans of what they start, so they can count and reap whatever the
// executable leaves behind. Watchdog tests wait until the watchdog holds a handle on the watched
// process, end that process, and then expect exit code 0. PrintTo makes failed comparisons
// readable; GoogleTest finds it because it shares ModeChoice's namespace.
void PrintTo(const ModeChoice& choice, std::ostream* out) {
  // Indexed by the enumerator's value, so the names must stay in the order in which Mode declares
  // them. A new mode needs an entry here, or the lookup goes past the end of the array.
  static constexpr const char* kNames[] = {"normal_run", "restore_icons", "watchdog_launch",
                                           "watchdog", "end_at_once"};
  *out << kNames[static_cast<int>(choice.mode)] << "(" << choice.process_id << ")";
}

}  // namespace corvastel::app

namespace {

using corvastel::app::choose_mode;
using corvastel::app::Mode;
using corvastel::app::ModeChoice;
using corvastel::app::parse_process_id;
using namespace corvastel_test;

constexpr std::string_view kRestore = "--restore-icons";
constexpr std::string_view kLaunch = "--corvastel-watchdog-launch";
// This is a prefix of kLaunch, so options have to be compared whole. A prefix match would take a
// launcher's command line for a watchdog's.
constexpr std::string_view kWatch = "--corvastel-watchdog";

// --- mode choice ---------------------------------------------------------

struct ModeCase {
  // Becomes part of the test's name, so it must be unique within the table and hold just letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string_view> arguments;  // element 0 is the program name
  ModeChoice expected;
};

// Modes that concern no process carry the id 0, and the comparison covers it. A choice of
// normal_run with a leftover id would fail.
constexpr ModeChoice kNormal{Mode::normal_run, 0};
constexpr ModeChoice kRestoreChoice{Mode::restore_icons, 0};
constexpr ModeChoice kEnd{Mode::end_at_once, 0};
constexpr ModeChoice launch(std::uint32_t id) { return {Mode::watchdog_launch, id}; }
constexpr ModeChoice watch(std::uint32_t id) { return {Mode::watchdog, id}; }

// The rows fix an order of precedence: restore anywhere wins, then the launcher, then the
// watchdog, whatever their positions. The id is the element right after the option, and the first
// occurrence of the option counts. A bad id does not fall through to a later or weaker option:
// launcher "x" followed by watchdog "5" ends at once instead of watching 5. With the watchdog
// option followed by the launcher option, the launcher wins, has no id after it, and ends too.
const ModeCase kModeCases[] = {
    {"NoArgumentAtAll", {"corvastel"}, kNormal},
    {"EmptyArgumentList", {}, kNormal},
    {"AutostartIsAnOrdinaryArgument", {"corvastel", "--autostart"}, kNormal},
    {"UnknownArgumentsAreIgnored", {"corvastel", "--verbose", "5"}, kNormal},
    {"OtherLetterCaseIsNoOption", {"corvastel", "--Restore-Icons"}, kNormal},
    {"AppendedValueIsNoOption", {"corvastel", "--restore-icons=1"}, kNormal},
    {"WatchdogInCapitalsIsNoOption", {"corvastel", "--CORVASTEL-WATCHDOG", "5"}, kNormal},
    {"WatchdogWithEqualsIsNoOption", {"corvastel", "--corvastel-watchdog=5"}, kNormal},
    {"LauncherWithEqualsIsNoOption", {"corvastel", "--corvastel-watchdog-launch=7"}, kNormal},
    {"LeadingBlankIsNoOption", {"corvastel", " --restore-icons"}, kNormal},
    {"SingleDashIsNoOption", {"corvastel", "-restore-icons"}, kNormal},
    {"BytesThatAreNoTextAreIgnored", {"corvastel", "\xff\xfe--restore-icons"}, kNormal},

    {"Restore", {"corvastel", kRestore}, kRestoreChoice},
    {"RestoreAsProgramName", {kRestore}, kRestoreChoice},
    {"RestoreAfterWatchdogDoesNotWait", {"corvastel", kWatch, "5", kRestore}, kRestoreChoice},
    {"RestoreBeforeLauncher", {"corvastel", kRestore, kLaunch, "7"}, kRestoreChoice},
    {"RestoreAfterLauncher", {"corvastel", kLaunch, "7", kRestore}, kRestoreChoice},
    {"RestoreStandingWhereAnIdShouldBe", {"corvastel", kWatch, kRestore}, kRestoreChoice},
    {"RestoreTwice", {"corvastel", kRestore, "--autostart", kRestore}, kRestoreChoice},

    {"Launcher", {"corvastel", kLaunch, "7"}, launch(7)},
    {"LauncherAsProgramName", {kLaunch, "7"}, launch(7)},
    {"LauncherWinsOverEarlierWatchdog", {"corvastel", kWatch, "5", kLaunch, "7"}, launch(7)},
    {"LauncherWinsOverLaterWatchdog", {"corvastel", kLaunch, "7", kWatch, "5"}, launch(7)},
    {"LauncherWithSignAndZeros", {"corvastel", kLaunch, "+0042"}, launch(42)},
    {"LauncherForProcessZero", {"corvastel", kLaunch, "0"}, launch(0)},
    {"LauncherForLargestId", {"corvastel", kLaunch, "4294967295"}, launch(4294967295u)},
    {"LauncherFirstOccurrenceCounts", {"corvastel", kLaunch, "7", kLaunch, "8"}, launch(7)},
    {"LauncherAsLastElement", {"corvastel", kLaunch}, kEnd},
    {"LauncherAsOnlyElement", {kLaunch}, kEnd},
    {"LauncherWithEmptyId", {"corvastel", kLaunch, ""}, kEnd},
    {"LauncherWithLetters", {"corvastel", kLaunch, "abc"}, kEnd},
    {"LauncherWithNegativeId", {"corvastel", kLaunch, "-5"}, kEnd},
    {"LauncherWithTooLargeId", {"corvastel", kLaunch, "4294967296"}, kEnd},
    {"LauncherBadIdHidesLaterGoodOne", {"corvastel", kLaunch, "x", kLaunch, "7"}, kEnd},
    {"LauncherBadIdHidesWatchdog", {"corvastel", kLaunch, "x", kWatch, "5"}, kEnd},
    {"LauncherIdBeforeOptionDoesNotCount", {"corvastel", "7", kLaunch}, kEnd},
    {"LauncherOptionAsWatchdogId", {"corvastel", kWatch, kLaunch}, kEnd},

    {"Watchdog", {"corvastel", kWatch, "5"}, watch(5)},
    {"WatchdogAsProgramName", {kWatch, "5"}, watch(5)},
    {"WatchdogForProcessZero", {"corvastel", kWatch, "0"}, watch(0)},
    {"WatchdogWithSignAndZeros", {"corvastel", kWatch, "+0042"}, watch(42)},
    {"WatchdogAmidOtherArguments", {"corvastel", "--autostart", kWatch, "5", "x"}, watch(5)},
    {"WatchdogFirstOccurrenceCounts", {"corvastel", kWatch, "5", kWatch, "6"}, watch(5)},
    {"WatchdogBadIdHidesLaterGoodOne", {"corvastel", kWatch, "x", kWatch, "5"}, kEnd},
    {"WatchdogAsLastElement", {"corvastel", kWatch}, kEnd},
    {"WatchdogWithTooLargeId", {"corvastel", kWatch, "4294967296"}, kEnd},
    {"WatchdogIdBeforeOptionDoesNotCount", {"corvastel", "5", kWatch}, kEnd},
};

class EntryModeChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(EntryModeChoice, FollowsTheOrderOfTheOptions) {
  EXPECT_EQ(choose_mode(GetParam().arguments), GetParam().expected);
}

// Uses the row's name in place of a running index, so a failing case can be found in the table by
// its name.
INSTANTIATE_TEST_SUITE_P(CommandLines, EntryModeChoice, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- process ids -----------------------------------------------------------

struct IdCase {
  const char* name;
  std::string_view text;
  std::optional<std::uint32_t> expected;
};

// The range is that of 32 unsigned bits: 4294967295 is accepted and 4294967296 is not. Leading
// zeros do not count towards a length limit, so 21 characters can still be valid. "-0" is refused
// for its sign, although its value would fit. In the last row the literal is split because "\01"
// would be read as one octal escape, and the length 3 keeps the NUL and the "1" in the view.
const IdCase kIdCases[] = {
    {"Zero", "0", 0},
    {"Plain", "7", 7},
    {"Sign", "+42", 42},
    {"LeadingZeros", "0042", 42},
    {"SignAndZeros", "+0042", 42},
    {"Largest", "4294967295", 4294967295u},
    {"LargestWithSign", "+4294967295", 4294967295u},
    {"LargestAfterManyZeros", "000000000004294967295", 4294967295u},
    {"Empty", "", std::nullopt},
    {"SignAlone", "+", std::nullopt},
    {"DoubleSign", "++5", std::nullopt},
    {"Negative", "-5", std::nullopt},
    {"NegativeZero", "-0", std::nullopt},
    {"PlusThenMinus", "+-5", std::nullopt},
    {"DigitsThenLetters", "12ab", std::nullopt},
    {"LeadingBlank", " 5", std::nullopt},
    {"TrailingBlank", "5 ", std::nullopt},
    {"LeadingTab", "\t5", std::nullopt},
    {"TrailingNewline", "5\n", std::nullopt},
    {"OnePastLargest", "4294967296", std::nullopt},
    {"FarPastLargest", "99999999999999999999999", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"DigitSeparator", "1,000", std::nullopt},
    {"FullWidthDigit", "\xef\xbc\x95", std::nullopt},
    {"ArabicIndicDigits", "\xd9\xa1\xd9\xa2", std::nullopt},
    {"EmbeddedNul",
     std::string_view("5\0"
                      "1",
                      3),
     std::nullopt},
};

class ProcessIdParsing : public testing::TestWithParam<IdCase> {};

TEST_P(ProcessIdParsing, AcceptsOnlyUnsignedDecimal) {
  EXPECT_EQ(parse_process_id(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ProcessIdParsing, testing::ValuesIn(kIdCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the real executable -----------------------------------------------------

// Only keeps a broken build from hanging the run; nothing is timed.
constexpr std::chrono::milliseconds kBound = std::chrono::seconds(60);

// Stand-ins in an argument table for ids known only at run time.
constexpr std::string_view kLivePid = "{live}";
constexpr std::string_view kEndedPid = "{ended}";

// Throws instead of using ASSERT_*, which works only in functions returning void. This one returns
// the child and also initialises a fixture member; GoogleTest reports the exception as a failure
// of the test.
ChildProcess start_or_fail(const std::vector<std::string>& argv) {
  auto child = ChildProcess::start(argv);
  if (!child) throw std::runtime_error("cannot start " + argv.front());
  return std::move(*child);
}

// The id of a process that has ended and been reaped.
pid_t ended_process_id() {
  auto child = start_or_fail({"true"});
  // Waiting also reaps the child. Until then it would remain as a zombie, and its id would still
  // name a process.
  if (!child.wait_for_exit(kBound)) throw std::runtime_error("true did not end");
  return child.pid();
}

// Puts the executable's path in front as element 0, so the callers' tables list just the arguments
// that follow it.
std::vector<std::string> executable_with(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{CORVASTEL_EXE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

std::vector<std::string> replace_ids(const std::vector<std::string_view>& arguments, pid_t live,
                                     pid_t ended) {
  std::vector<std::string> replaced;
  for (const std::string_view argument : arguments) {
    std::string text(argument);
    // The token may stand inside a longer argument: with a live id of 4321, "+00{live}" becomes
    // "+004321". Arguments without a token are passed on unchanged, and one token is replaced at
    // most once per argument.
    for (const auto& [token, pid] : {std::pair{kLivePid, live}, std::pair{kEndedPid, ended}}) {
      if (const auto at = text.find(token); at != std::string::npos) {
        text.replace(at, token.size(), std::to_string(pid));
      }
    }
    replaced.push_back(std::move(text));
  }
  return replaced;
}

// Children of this process other than `known`: with a subreaper scope, this
// includes whatever a child started and left behind.
std::vector<pid_t> unknown_children(const std::vector<pid_t>& known) {
  auto children = children_of(::getpid());
  // What remains is compared with an expected list, so each child the test knows of and has not
  // yet reaped must be in `known`.
  std::erase_if(children, [&](pid_t pid) {
    return std::find(known.begin(), known.end(), pid) != known.end();
  });
  return children;
}

// Each test gets the orphans of its children, so it can check what they
// started, reap the watchdog and leave nothing running.
class EntryProcessTest : public testing::Test {
 protected:
  // Must be declared before live_: members are built in this order and destroyed in reverse, so
  // the scope covers the whole life of the child.
  SubreaperScope subreaper_;
  // Sleeps for 600 seconds, ten times kBound, so it does not end by itself during a single bounded
  // wait.
  ChildProcess live_ = start_or_fail({"sleep", "600"});
};

// Argument lists after which the executable must end by itself, with code 0,
// silent, having started nothing, while the {live} process goes on living.
struct ShortModeCase {
  const char* name;
  std::vector<std::string_view> arguments;
};

// Where a live id follows a bad one or a restore option, using it by mistake would make the
// executable wait for the sleeping child and miss the bound. The id 4294967295 parses correctly
// but lies beyond what a process can have on Linux, so the watchdog has nothing to wait for.
const ShortModeCase kShortModeCases[] = {
    {"RestoreIcons", {kRestore}},
    {"RestoreWinsOverWaiting", {kWatch, kLivePid, kRestore}},
    {"WatchdogForProcessZero", {kWatch, "0"}},
    {"WatchdogForEndedProcess", {kWatch, kEndedPid}},
    {"WatchdogForIdBeyondAnyProcess", {kWatch, "4294967295"}},
    {"WatchdogWithoutId", {kWatch}},
    {"WatchdogBadIdHidesLiveOne", {kWatch, "x", kWatch, kLivePid}},
    {"LauncherWithoutId", {kLaunch}},
    {"LauncherWithEmptyId", {kLaunch, ""}},
    {"LauncherWithLetters", {kLaunch, "abc"}},
    {"LauncherWithNegativeId", {kLaunch, "-5"}},
    {"LauncherWithTooLargeId", {kLaunch, "4294967296"}},
    {"LauncherBadIdHidesLiveOne", {kLaunch, "x", kLaunch, kLivePid}},
};

// Adds just the parameter interface, because EntryProcessTest is already a testing::Test. Deriving
// from TestWithParam as well would bring in a second Test base.
class EntryShortModes : public EntryProcessTest,
                        public testing::WithParamInterface<ShortModeCase> {};

TEST_P(EntryShortModes, EndAtOnceSilentlyAndStartNothing) {
  // ended_process_id() runs and reaps its own child while the arguments are being built, before
  // the executable starts. It therefore leaves no extra child for the last check to find.
  auto child = start_or_fail(
      executable_with(replace_ids(GetParam().arguments, live_.pid(), ended_process_id())));
  const auto status = child.wait_for_exit(kBound);
  ASSERT_TRUE(status) << "still running after the bound";
  EXPECT_EQ(describe_wait_status(*status), "exit 0");
  // Read after the exit, when the executable itself can write nothing more.
  EXPECT_EQ(child.take_output(), "");
  EXPECT_EQ(child.take_errors(), "");
  // The executable has been reaped by the wait above, so a child found here besides the sleeping
  // one would be something it started and left behind.
  EXPECT_EQ(unknown_children({live_.pid()}), std::vector<pid_t>{});
}

INSTANTIATE_TEST_SUITE_P(CommandLines, EntryShortModes, testing::ValuesIn(kShortModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Things a caller may carry that a watchdog must not inherit: an open
// descriptor without close-on-exec and a blocked signal.
class CallerClutter {
 public:
  // Opened without O_CLOEXEC, so the descriptor survives exec in a child. The blocked signal
  // reaches the child as well, since fork and exec both keep the signal mask.
  CallerClutter() : descriptor_(::open("/dev/null", O_RDONLY)) {
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &previous_mask_);
  }
  // Puts back the saved mask instead of just unblocking SIGUSR1, so a caller that already had it
  // blocked keeps it blocked.
  ~CallerClutter() { ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr); }
  CallerClutter(const CallerClutter&) = delete;
  CallerClutter& operator=(const CallerClutter&) = delete;

 private:
  UniqueFd descriptor_;
  sigset_t previous_mask_{};
};

// Descriptors beyond the standard three, apart from process handles.
std::vector<std::string> extra_descriptors(pid_t pid) {
  std::vector<std::string> extra;
  for (const auto& [number, target] : descriptors_of(pid)) {
    // Linux shows a process handle under this link target. The watchdog needs one for the process
    // it watches, so it must not count as a leak.
    if (number > STDERR_FILENO && target != "anon_inode:[pidfd]") {
      extra.push_back(std::to_string(number) + " -> " + target);
    }
  }
  return extra;
}

// The launcher is given the id in several spellings; the watchdog it starts
// always gets the plain decimal form.
class WatchdogLauncher : public EntryProcessTest,
                         public testing::WithParamInterface<std::string_view> {};

// Follows the chain in order: the launcher ends, its watchdog is found and adopted, its
// surroundings are checked, and then the watched process is killed to see the watchdog end. The
// later steps need the earlier ones, which is why many checks are assertions that stop the test.
TEST_P(WatchdogLauncher, StartsWatchdogInOwnSessionThatOutlivesItUntilTheProcessEnds) {
  // The lambda limits the clutter to the moment of starting. The launcher inherits the open
  // descriptor and the blocked signal, while this process has its old signal mask back before the
  // test goes on.
  ChildProcess launcher = [&] {
    const CallerClutter clutter;
    // No parameter of this test contains the token for an ended process, so the 0 is never put
    // into an argument.
    return start_or_fail(executable_with(replace_ids({kLaunch, GetParam()}, live_.pid(), 0)));
  }();
  const auto launcher_status = launcher.wait_for_exit(kBound);
  ASSERT_TRUE(launcher_status) << "launcher still running after the bound";
  EXPECT_EQ(describe_wait_status(*launcher_status), "exit 0");
  EXPECT_EQ(launcher.take_output(), "");
  EXPECT_EQ(launcher.take_errors(), "");

  const std::string live_id = std::to_string(live_.pid());
  // Searches for the plain decimal id even when the launcher was given "+00{live}", which proves
  // that the id is rewritten. There is no retry: once the launcher has ended, the watchdog must
  // already be running under its final arguments.
  const auto found = processes_with_arguments({std::string(kWatch), live_id});
  ASSERT_EQ(found.size(), 1u) << "no single watchdog for " << live_id;
  const pid_t watchdog_pid = found.front();
  // The orphaned watchdog was handed to this process; it is the only child
  // besides the watched one.
  EXPECT_EQ(unknown_children({live_.pid()}), std::vector<pid_t>{watchdog_pid});
  // Possible because the orphan is now a child of this process. Its exit status can then be
  // collected like that of a child started here.
  auto watchdog = ChildProcess::adopt(watchdog_pid);
  ASSERT_TRUE(watchdog);

  // The launcher has to start the watchdog by the resolved path of the executable, with symbolic
  // links followed, and not by whatever spelling it was called with itself.
  EXPECT_EQ(std::filesystem::path(arguments_of(watchdog_pid).front()),
            std::filesystem::canonical(CORVASTEL_EXE));
  EXPECT_NE(::getsid(watchdog_pid), ::getsid(0));
  // A session's id is the process id of its leader, so equality means the watchdog created the
  // session itself.
  EXPECT_EQ(::getsid(watchdog_pid), watchdog_pid) << "not the leader of a session of its own";
  // The field is a 64-bit mask in hexadecimal with one bit per signal, signal n at bit n-1. Where
  // SIGUSR1 is 10, as on x86 and ARM, an inherited block would read 0000000000000200.
  EXPECT_EQ(status_field(watchdog_pid, "SigBlk"), "0000000000000000");

  // The handle shows that the watchdog has reached its waiting state. Killing the process earlier
  // could test the case of an id that has already ended, and the descriptor list below might be
  // taken in the middle of the start.
  ASSERT_TRUE(eventually([&] { return holds_pidfd_for(watchdog_pid, live_.pid()); }, kBound))
      << "the watchdog never started watching";
  EXPECT_EQ(extra_descriptors(watchdog_pid), std::vector<std::string>{});
  live_.kill();
  // The watched process is a child of this test, so it has to be reaped here; the watchdog cannot
  // do it.
  ASSERT_TRUE(live_.wait_for_exit(kBound));
  const auto watchdog_status = watchdog->wait_for_exit(kBound);
  ASSERT_TRUE(watchdog_status) << "watchdog still running after the watched process ended";
  EXPECT_EQ(describe_wait_status(*watchdog_status), "exit 0");
  // The watchdog writes to the launcher's output, which it inherited.
  EXPECT_EQ(launcher.take_output(), "");
  EXPECT_EQ(launcher.take_errors(), "");
}

INSTANTIATE_TEST_SUITE_P(IdSpellings, WatchdogLauncher,
                         testing::Values(kLivePid, std::string_view("+00{live}")),
                         [](const auto& info) {
                           // Named by index because the parameters contain "{" and "+", which test
                           // names do not allow. A third spelling would need a name of its own
                           // here, or it would repeat "SignAndZeros".
                           return info.index == 0 ? std::string("Plain")
                                                  : std::string("SignAndZeros");
                         });

// Starts the watchdog directly, without a launcher, so it is an ordinary child and needs no search
// or adoption.
TEST_F(EntryProcessTest, WatchdogEndsWhenTheWatchedProcessEnds) {
  auto watchdog =
      start_or_fail(executable_with({std::string(kWatch), std::to_string(live_.pid())}));
  // Without this wait the kill could come first, and the test would pass through the path for a
  // process that is already gone.
  ASSERT_TRUE(eventually([&] { return holds_pidfd_for(watchdog.pid(), live_.pid()); }, kBound))
      << "the watchdog never started watching";
  live_.kill();
  ASSERT_TRUE(live_.wait_for_exit(kBound));
  const auto status = watchdog.wait_for_exit(kBound);
  ASSERT_TRUE(status) << "watchdog still running after the watched process ended";
  EXPECT_EQ(describe_wait_status(*status), "exit 0");
  EXPECT_EQ(watchdog.take_output(), "");
  EXPECT_EQ(watchdog.take_errors(), "");
  // Both children have been reaped by now, so nothing is passed as known and the list must be
  // empty.
  EXPECT_EQ(unknown_children({}), std::vector<pid_t>{});
}

// A normal run starts the chain itself: the launcher ends and is reaped by
// the application at once, and the watchdog it left outlives a killed
// application only until it has seen it end.
TEST(WatchdogChain, FromANormalRunEndsAfterTheApplicationIsKilled) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const corvastel::testing::PrivateHome home;
  // Has to be in force before the application starts. When the launcher ends, its orphan goes to
  // the nearest subreaper above it, which is how the watchdog becomes a child of this process.
  const SubreaperScope subreaper;
  auto application = start_or_fail({CORVASTEL_EXE});
  const std::string application_id = std::to_string(application.pid());

  std::vector<pid_t> watchdogs;
  ASSERT_TRUE(eventually(
      [&] {
        // Replaced on each attempt, so after success the list holds the latest search. Polling is
        // needed because the application starts the chain in its own time.
        watchdogs = processes_with_arguments({std::string(kWatch), application_id});
        return !watchdogs.empty();
      },
      kBound))
      << "no watchdog for the application";
  ASSERT_EQ(watchdogs.size(), 1u);
  auto watchdog = ChildProcess::adopt(watchdogs.front());
  ASSERT_TRUE(watchdog) << "the watchdog was not handed over when its launcher ended";
  // An ended launcher that was not reaped would still be listed as a zombie child. The watchdog
  // does not appear, because it was handed over to this process.
  EXPECT_TRUE(eventually([&] { return children_of(application.pid()).empty(); }, kBound))
      << "the ended launcher is left unreaped";
  // The application may be killed only once it is being watched, or its end would not be what the
  // watchdog wakes up to.
  ASSERT_TRUE(
      eventually([&] { return holds_pidfd_for(watchdog->pid(), application.pid()); }, kBound))
      << "the watchdog never started watching";

  application.kill();
  ASSERT_TRUE(application.wait_for_exit(kBound));
  // No one tells the watchdog to stop. It has to notice the end of the application through its
  // handle and finish by itself.
  const auto status = watchdog->wait_for_exit(kBound);
  ASSERT_TRUE(status) << "watchdog still running after the application was killed";
  EXPECT_EQ(describe_wait_status(*status), "exit 0");
  EXPECT_EQ(application.take_errors(), "");
}

}  // namespace
