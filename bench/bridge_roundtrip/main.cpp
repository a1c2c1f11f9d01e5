// The bridge's round trip, measured in one run against the floor of each path:
//  - HTTP: a keep-alive native client calls os_locale on the bridge of the
//    end-to-end build, and posts to a bare libsoup echo server;
//  - WebKitGTK: the desk page in the product's web view calls os_locale over
//    the message channel, and an echo handler on the same channel.
// Each pair ends with the ratio bridge / echo (target: within 1.3). The
// channel's times are per call, from blocks timed by the page's clock; their
// CPU column is per block of calls.
// Usage, after a build, on a display:
//   xvfb-run -a out/bridge_roundtrip_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "channel_page.h"
#include "child_server.h"
#include "keep_alive_client.h"

namespace {

constexpr int kBlock = 500;      // calls per timed block in the page
constexpr int kRepetitions = 9;  // interleaved at random, so that load drift hits both sides

std::unique_ptr<bench::ChildServer> bridge_host;
std::unique_ptr<bench::ChildServer> echo_server;
std::unique_ptr<bench::ChannelPage> channel_page;

void http_round_trip(benchmark::State& state, uint16_t port, const std::string& request) {
  bench::KeepAliveClient client(port);
  // Warm up; the bridge answers once its desk window exists.
  for (int i = 0; i < 2000; ++i) {
    if (client.send(request).status == 200 && i >= 200) break;
  }
  for (auto _ : state) {
    auto answer = client.send(request);
    if (answer.status != 200)
      state.SkipWithError(("status " + std::to_string(answer.status)).c_str());
    benchmark::DoNotOptimize(answer);
  }
}

void BM_HttpBridge(benchmark::State& state) {
  const auto port = bridge_host->port;
  http_round_trip(
      state, port,
      bench::post_request(
          port, "/ipc/os_locale",
          "X-Corvastel-Token: " + bridge_host->token + "\r\nX-Corvastel-Label: desk-0\r\n", "{}"));
}

void BM_HttpEcho(benchmark::State& state) {
  const auto port = echo_server->port;
  http_round_trip(state, port, bench::post_request(port, "/echo", "", "{}"));
}

void channel_round_trip(benchmark::State& state, const std::string& handler) {
  channel_page->time_block(handler, kBlock);  // warm-up
  for (auto _ : state) {
    const double ms = channel_page->time_block(handler, kBlock);
    state.SetIterationTime(ms / 1000.0 / kBlock);  // per call
  }
}

void BM_ChannelBridge(benchmark::State& state) { channel_round_trip(state, "corvastel"); }
void BM_ChannelEcho(benchmark::State& state) { channel_round_trip(state, bench::kEchoHandler); }

BENCHMARK(BM_HttpBridge)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpEcho)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelBridge)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelEcho)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's median time per call for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratio(const char* what, const std::string& bridge, const std::string& echo) const {
    const auto b = medians_.find(bridge), e = medians_.find(echo);
    if (b == medians_.end() || e == medians_.end() || e->second <= 0) return;
    std::printf("%s: bridge %.1f us, echo %.1f us per call, ratio %.2f (target <= 1.30)\n", what,
                b->second, e->second, b->second / e->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the bridge and of its echo take turns, so a change of the
  // machine's load during the run weighs on both; flags given later win.
  std::vector<char*> arguments(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  argc = count;
  argv = arguments.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    bridge_host =
        std::make_unique<bench::ChildServer>(bench::ChildServer::bridge_host(BRIDGE_HOST_EXE));
    echo_server = std::make_unique<bench::ChildServer>(bench::ChildServer::echo(ECHO_SERVER_EXE));
    channel_page = std::make_unique<bench::ChannelPage>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot set up: %s\n", error.what());
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("HTTP, keep-alive native client", "BM_HttpBridge", "BM_HttpEcho");
  reporter.print_ratio("WebKitGTK message channel", "BM_ChannelBridge", "BM_ChannelEcho");
  std::fflush(stdout);
  bridge_host.reset();
  echo_server.reset();
  // The in-process application ends with the process, as the product's does.
  std::_Exit(0);
}
