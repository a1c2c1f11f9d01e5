// How the application process ends, watched from outside in real child
// processes: the fatal start-up paths and the exit while other threads are
// busy with the application.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/private_home.h"

namespace {

using namespace corvastel_test;

// Only keeps a broken build from hanging the run; nothing is timed.
constexpr std::chrono::milliseconds kBound = std::chrono::seconds(60);

struct Ending {
  std::string status;
  std::string output;
  std::string errors;
};

Ending run_probe(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{CORVASTEL_HOST_PROBE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto probe = ChildProcess::start(argv);
  if (!probe) return {"not started", "", ""};
  const auto status = probe->wait_for_exit(kBound);
  return {status ? describe_wait_status(*status) : "still running after the bound",
          probe->take_output(), probe->take_errors()};
}

struct FatalCase {
  const char* name;
  const char* mode;
  const char* line;  // the one line on standard error
};

const FatalCase kFatalCases[] = {
    {"ConfigurationCannotBeMade", "config-fails",
     "the generated configuration failed during its creation: the icon is not a PNG\n"},
    {"SetUpFindsNoDataFolder", "setup-without-data-folder",
     "set-up failed: the application-data folder cannot be found\n"},
    {"ConfigurationHasNoWindowIcon", "setup-without-icon", "ikon saknas\n"},
};

void PrintTo(const FatalCase& fatal_case, std::ostream* out) { *out << fatal_case.mode; }

class FatalStart : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalStart, WritesOneLineAndEndsWith101) {
  if (std::string(GetParam().mode) != "config-fails" && !std::getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  const corvastel::testing::PrivateHome home;
  const Ending ending = run_probe({GetParam().mode});
  EXPECT_EQ(ending.status, "exit 101");
  EXPECT_EQ(ending.errors, GetParam().line);
  EXPECT_EQ(ending.output, "");
}

INSTANTIATE_TEST_SUITE_P(Paths, FatalStart, testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Emitting threads and runtime tasks waiting on the main thread are never
// joined: the exit must neither crash them nor wait for them. A race shows
// only sometimes, so each exit is tried several times.
struct BusyCase {
  const char* name;
  const char* emitters;
  const char* tasks;  // more than the runtime has workers: some wait in its queue
};

const BusyCase kBusyCases[] = {
    {"EmittingThreads", "4", "0"},
    {"RuntimeTasksWaitingOnTheMainThread", "0", "4"},
    {"Both", "4", "4"},
};

void PrintTo(const BusyCase& busy_case, std::ostream* out) { *out << busy_case.name; }

class ExitWhileBusy : public testing::TestWithParam<BusyCase> {};

TEST_P(ExitWhileBusy, EndsWithTheRequestedCode) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const corvastel::testing::PrivateHome home;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    const Ending ending = run_probe({"exit-while-busy", GetParam().emitters, GetParam().tasks});
    EXPECT_EQ(ending.status, "exit 7") << "attempt " << attempt;
    EXPECT_EQ(ending.errors, "") << "attempt " << attempt;
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, ExitWhileBusy, testing::ValuesIn(kBusyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
