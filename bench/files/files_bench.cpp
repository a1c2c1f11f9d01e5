// Listing a large folder against the floor of a bare readdir + fstatat loop,
// and moving many files within one device.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/list_dir.h"
#include "files/transfer.h"

namespace {

using corvastel::files::list_dir;
using corvastel::files::move_paths;

// mkdtemp replaces the X characters in place, so pattern holds the real path afterwards; an empty
// string means failure.
std::string make_temp_dir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/corvastel-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) return "";
  return pattern;
}

// One folder of 10,000 files, made once for the listing benchmarks.
const std::string& large_folder() {
  // The lambda runs on the first call only, so whichever listing benchmark comes first pays for
  // the files, before its timed loop starts.
  static const std::string dir = [] {
    std::string path = make_temp_dir();
    for (int i = 0; i < 10'000; ++i)
      std::ofstream(path + "/file " + std::to_string(i) + ".txt") << "contents";
    return path;
  }();
  return dir;
}

// The least work a listing with file details can do: one open, then one stat per entry, with
// nothing stored.
void BM_ReaddirFstatatFloor(benchmark::State& state) {
  const std::string& dir = large_folder();
  for (auto _ : state) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The stream takes over fd, so closedir closes both and a separate close would be wrong.
    DIR* d = ::fdopendir(fd);
    size_t count = 0;
    while (const dirent* entry = ::readdir(d)) {
      struct stat info {};
      // Looks at a symbolic link itself, not its target. The count also includes "." and "..",
      // 10,002 in all, but serves only to keep the loop from being optimised away.
      if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) ++count;
    }
    ::closedir(d);
    benchmark::DoNotOptimize(count);
  }
  // Must match the number of files made in large_folder, or the items per second are wrong.
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_ReaddirFstatatFloor)->Unit(benchmark::kMillisecond);

void BM_ListDir(benchmark::State& state) {
  const std::string& dir = large_folder();
  for (auto _ : state) {
    auto entries = list_dir(dir, false);
    // Passing the address makes the compiler treat the result as used, so the call stays.
    benchmark::DoNotOptimize(&entries);
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_ListDir)->Unit(benchmark::kMillisecond);

// 1,000 files moved from one folder to another on the same device; the
// files are made afresh, outside the timing, for each round.
void BM_MovePaths1000(benchmark::State& state) {
  const std::string root = make_temp_dir();
  const std::string from = root + "/from";
  const std::string to = root + "/to";
  for (auto _ : state) {
    state.PauseTiming();
    // Removing a folder that does not exist is no error, so the first round needs no special case.
    // Later rounds clear the files that the previous move left in the target.
    std::filesystem::remove_all(from);
    std::filesystem::remove_all(to);
    std::filesystem::create_directory(from);
    std::filesystem::create_directory(to);
    std::vector<std::string> paths;
    for (int i = 0; i < 1'000; ++i) {
      paths.push_back(from + "/item " + std::to_string(i) + ".txt");
      std::ofstream(paths.back()) << "contents";
    }
    state.ResumeTiming();
    // The only timed work of a round.
    auto moved = move_paths(paths, to);
    benchmark::DoNotOptimize(moved);
  }
  state.SetItemsProcessed(state.iterations() * 1'000);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_MovePaths1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the shared folder outlives the benchmarks and has
// to be deleted after the last one.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(large_folder());
  return 0;
}
