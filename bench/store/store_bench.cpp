// The document store's costs for a 1 MB layout document: keeping a write
// (store_set, with and without the change event), writing it to disk
// (store_flush), and a burst of writes, which must do no file I/O on the
// calling thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/store.h"

namespace {

using corvastel::platform::Json;
using corvastel::platform::OrderedJson;
namespace store = corvastel::store;

// A layout of fences with items, about 1 MB as pretty JSON.
Json layout_document() {
  Json fences = Json::array();
  for (int f = 0; fences.dump().size() < 700 * 1024; ++f) {
    Json items = Json::array();
    for (int i = 0; i < 40; ++i) {
      items.push_back({{"path", "/home/user/Skrivbord/fil " + std::to_string(f * 40 + i) + ".txt"},
                       {"x", i * 96},
                       {"y", f * 120 + 0.5},
                       {"hidden", false}});
    }
    fences.push_back({{"id", "fence-" + std::to_string(f)},
                      {"title", "Dokument ✓ " + std::to_string(f)},
                      {"kind", "group"},
                      {"rect", {{"x", 10}, {"y", 20}, {"w", 300.25}, {"h", 200}}},
                      {"items", items}});
  }
  return Json{{"version", 3}, {"fences", fences}, {"setups", Json::object()}};
}

const Json& document() {
  static const Json value = layout_document();
  return value;
}

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvastel-bench-XXXXXX");
    if (::mkdtemp(pattern.data())) path = pattern;
    std::filesystem::create_directories(path / "backups");
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

// Write system calls made by the calling thread so far.
long thread_write_calls() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return -1;
}

void BM_StoreSet(benchmark::State& state) {
  ScratchDir dir;
  store::Store docs(dir.path);
  const bool broadcast = state.range(0) != 0;
  const store::EmitEvent emit = [](const std::string&, OrderedJson payload) {
    benchmark::DoNotOptimize(payload);
  };
  for (auto _ : state) {
    state.PauseTiming();
    Json value = document();  // the dispatcher hands over a parsed value
    state.ResumeTiming();
    store::store_set(docs, "desk-0", "layout", std::move(value), broadcast, emit);
  }
  state.SetLabel(broadcast ? "with doc-changed payload" : "no broadcast");
}
BENCHMARK(BM_StoreSet)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_StoreFlush(benchmark::State& state) {
  ScratchDir dir;
  store::Store docs(dir.path);
  store::store_set(docs, "desk-0", "layout", document(), false, {});
  store::store_flush(docs);  // the file exists: later flushes back up once per 600 s
  for (auto _ : state) {
    state.PauseTiming();
    store::store_set(docs, "desk-0", "layout", document(), false, {});
    state.ResumeTiming();
    store::store_flush(docs);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(
                                                   dir.path / "layout.json")));
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMillisecond);

void BM_DocSetBurst(benchmark::State& state) {
  ScratchDir dir;
  store::Store docs(dir.path);
  const Json small = {{"showWindowsIcons", true}, {"locale", "sv"}};
  long writes = 0;
  for (auto _ : state) {
    const long before = thread_write_calls();
    for (int i = 0; i < 100; ++i) store::store_set(docs, "settings", "settings", small, false, {});
    writes += thread_write_calls() - before;
  }
  // No file I/O on the calling thread: the writer thread writes later.
  state.counters["write_calls_per_burst"] =
      benchmark::Counter(static_cast<double>(writes) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DocSetBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
