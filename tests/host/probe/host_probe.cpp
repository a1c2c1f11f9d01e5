// A test program that drives the application host's start and exit paths
// in a process of its own, where a test can watch how that process ends:
//
//   host_probe exit-while-busy E T        ends with code 7 while E threads emit
//                                         events and T runtime tasks keep
//                                         waiting on the main thread
//   host_probe config-fails               the built-in configuration cannot be made
//   host_probe setup-without-data-folder  set-up finds no application-data folder
//   host_probe setup-without-icon         the configuration has no window icon
//
// Any other command line ends at once with code 0: set-up starts this
// program as its watchdog launcher.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "app/app_state.h"
#include "app/config_thread.h"
#include "app/run.h"
#include "app/setup.h"
#include "platform/runtime/main_thread.h"
#include "support/test_app.h"

namespace {

using namespace corvastel;
using namespace corvastel::app;

constexpr int kBusyExitCode = 7;

void ignore_run_events(platform::App&, platform::RunEvent&) {}

struct Busy {
  std::atomic<long> emitted{0};
  std::atomic<long> round_trips{0};
};

// Emitters on threads of their own, and runtime tasks that keep waiting on
// the main thread, as the open_settings task does. Once all of them are
// seen at work, another thread asks for the exit.
std::optional<std::string> start_busy_threads(platform::App& app, int emitters, int tasks) {
  auto busy = std::make_shared<Busy>();
  for (int i = 0; i < emitters; ++i) {
    std::thread([&app, busy] {
      for (;;) {
        app.emit("tick", platform::OrderedJson{{"n", busy->emitted.fetch_add(1)}});
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    }).detach();
  }
  for (int i = 0; i < tasks; ++i) {
    app.runtime().spawn([busy] {
      for (;;) {
        platform::run_on_main_thread([] { return 0; });
        busy->round_trips.fetch_add(1);
      }
    });
  }
  const long emits_to_see = emitters > 0 ? 2000 : 0;
  const long round_trips_to_see = tasks > 0 ? 200 : 0;
  std::thread([&app, busy, emits_to_see, round_trips_to_see] {
    while (busy->emitted.load() < emits_to_see || busy->round_trips.load() < round_trips_to_see)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app.request_exit(kBusyExitCode);
  }).detach();
  return std::nullopt;
}

[[noreturn]] void run_with_setup(platform::Context context,
                                 std::function<std::optional<std::string>(platform::App&)> setup) {
  platform::AppBuilder builder;
  // The shared state that run registers, which the set-up relies on.
  builder.state.push_back([](platform::App& app) { register_app_state(app.states()); });
  builder.setup = std::move(setup);
  run_until_exit(std::move(builder), std::move(context), ignore_run_events);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc >= 2 ? argv[1] : "";
  if (mode == "exit-while-busy" && argc == 4) {
    const int emitters = std::atoi(argv[2]);
    const int tasks = std::atoi(argv[3]);
    run_with_setup(testing::minimal_context(), [emitters, tasks](platform::App& app) {
      return start_busy_threads(app, emitters, tasks);
    });
  }
  if (mode == "config-fails") {
    make_context_on_config_thread(
        []() -> platform::Context { throw std::runtime_error("the icon is not a PNG"); });
    return 0;
  }
  if (mode == "setup-without-data-folder") {
    platform::Context context = testing::minimal_context();
    context.identifier.clear();
    run_with_setup(std::move(context), setup_app);
  }
  if (mode == "setup-without-icon") run_with_setup(testing::minimal_context(), setup_app);
  return 0;
}
