// Flushing: the pretty file form, the temporary file and rename, the backup
// rotation on a clock the test controls, and one write per pass however
// often a document was set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/unique_fd.h"
#include "store/document_files.h"
#include "store/json_file.h"
#include "store/pretty_json.h"
#include "store/store.h"
#include "support/store_files.h"

namespace corvastel::store {
namespace {

using platform::Json;
using testing::file_text;
using testing::put_file;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const EmitEvent kNoEvents = [](const std::string&, platform::OrderedJson) {};

// A monotonic clock that moves only when the test says so.
struct TestClock {
  MonotonicClock::time_point at{std::chrono::hours(1)};
  Now now() {
    return [this] { return at; };
  }
};

void set(Store& store, const std::string& name, Json value) {
  ASSERT_TRUE(store_set(store, "desk-0", name, std::move(value), false, kNoEvents));
}

TEST(StoreFlush, WritesThePrettyFormByteForByte) {
  for (const char* name :
       {"nesting", "empty-object", "empty-array", "null", "text", "numbers", "top-string"}) {
    SCOPED_TRACE(name);
    const fs::path golden = fs::path(CORVASTEL_GOLDEN_DIR) / name;
    const auto input = parse_document(file_text(golden.string() + ".in.json"));
    ASSERT_TRUE(input.has_value());
    testing::TempDir dir;
    Store store(root(dir));
    set(store, "layout", *input);
    store_flush(store);
    const std::string written = file_text(document_path(root(dir), "layout"));
    EXPECT_EQ(written, file_text(golden.string() + ".json"));
    // What was written reads back as the same value, numbers of the same kind.
    const auto again = parse_document(written);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->dump(), input->dump());
    EXPECT_FALSE(fs::exists(temporary_path(root(dir), "layout")));
  }
}

TEST(StoreFlush, EveryFloatReadsBackExactly) {
  for (const double value : {0.1, 1.0 / 3, 2.0 / 3e-300, 123456789.123456789, 1e15, 1e16, 1e-5,
                             4.9406564584124654e-324, 1.7976931348623157e308, -2.5e-8}) {
    const auto again = parse_document(pretty_json(Json(value)));
    ASSERT_TRUE(again.has_value()) << pretty_json(Json(value));
    ASSERT_TRUE(again->is_number_float()) << pretty_json(Json(value));
    EXPECT_EQ(again->get<double>(), value) << pretty_json(Json(value));
  }
}

struct Rotation {
  testing::TempDir dir;
  TestClock clock;
  Store store{root(dir), clock.now()};

  Rotation() { fs::create_directories(root(dir) / "backups"); }
  void write(int version) {
    set(store, "settings", Json{{"v", version}});
    store_flush(store);
  }
  // The version in backup n, or -1 when it is missing.
  int backup(int n) {
    const auto value = read_json_file(backup_path(root(dir), "settings", n));
    return value ? (*value)["v"].get<int>() : -1;
  }
  std::vector<int> backups() {
    std::vector<int> versions;
    for (int n = 0; n < kBackupCount; ++n) versions.push_back(backup(n));
    return versions;
  }
};

TEST(StoreRotation, FirstWriteMakesNoBackupTheNextMakesBackupZero) {
  Rotation r;
  r.write(1);
  EXPECT_EQ(r.backups(), (std::vector<int>{-1, -1, -1, -1, -1}));
  r.write(2);  // the file existed: backup 0 is the file before this flush
  EXPECT_EQ(r.backups(), (std::vector<int>{1, -1, -1, -1, -1}));
  r.clock.at += 599s;
  r.write(3);
  EXPECT_EQ(r.backups(), (std::vector<int>{1, -1, -1, -1, -1}));
  r.clock.at += 1s;  // 600 seconds since the last backup
  r.write(4);
  EXPECT_EQ(r.backups(), (std::vector<int>{3, 1, -1, -1, -1}));
}

TEST(StoreRotation, FiveMinutesApartMakeOneBackupTenMinutesApartMakeTwo) {
  Rotation five;
  put_file(document_path(root(five.dir), "settings"), "{\"v\": 0}");
  five.write(1);
  five.clock.at += 5min;
  five.write(2);
  EXPECT_EQ(five.backups(), (std::vector<int>{0, -1, -1, -1, -1}));

  Rotation ten;
  put_file(document_path(root(ten.dir), "settings"), "{\"v\": 0}");
  ten.write(1);
  ten.clock.at += 10min;
  ten.write(2);
  EXPECT_EQ(ten.backups(), (std::vector<int>{1, 0, -1, -1, -1}));
}

TEST(StoreRotation, AllFiveShiftAndTheOldestDrops) {
  Rotation r;
  for (int n = 0; n < kBackupCount; ++n)
    put_file(backup_path(root(r.dir), "settings", n), "{\"v\": " + std::to_string(10 + n) + "}");
  put_file(document_path(root(r.dir), "settings"), "{\"v\": 1}");
  r.write(2);
  EXPECT_EQ(r.backups(), (std::vector<int>{1, 10, 11, 12, 13}));
  EXPECT_EQ(read_json_file(document_path(root(r.dir), "settings")), (Json{{"v", 2}}));
}

TEST(StoreRotation, OnlyBackupZeroLeavesZeroAndOne) {
  Rotation r;
  put_file(backup_path(root(r.dir), "settings", 0), "{\"v\": 10}");
  put_file(document_path(root(r.dir), "settings"), "{\"v\": 1}");
  r.write(2);
  EXPECT_EQ(r.backups(), (std::vector<int>{1, 10, -1, -1, -1}));
}

TEST(StoreRotation, WithoutABackupsFolderDocumentsAreStillWrittenAndTheTimeRecorded) {
  Rotation r;
  fs::remove(root(r.dir) / "backups");
  put_file(document_path(root(r.dir), "settings"), "{\"v\": 1}");
  r.write(2);
  EXPECT_EQ(read_json_file(document_path(root(r.dir), "settings")), (Json{{"v", 2}}));
  fs::create_directories(root(r.dir) / "backups");
  r.write(3);  // within 600 s of the recorded (failed) backup: none now
  EXPECT_EQ(r.backups(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

// Counts how often the document file was replaced (a rename onto it) and how
// often a temporary file was opened for writing, from the kernel's own record.
class WriteCounter {
 public:
  explicit WriteCounter(const fs::path& dir)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        watch_(::inotify_add_watch(fd_.get(), dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE)) {}
  int replaced(const std::string& file) {
    read();
    return replaced_[file];
  }
  int written(const std::string& file) {
    read();
    return written_[file];
  }

 private:
  void read() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
      if (n <= 0) return;
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len ? event->name : "";
        if (event->mask & IN_MOVED_TO) ++replaced_[name];
        if (event->mask & IN_CLOSE_WRITE) ++written_[name];
        at += sizeof(inotify_event) + event->len;
      }
    }
  }
  platform::UniqueFd fd_;
  int watch_;
  std::map<std::string, int> replaced_;
  std::map<std::string, int> written_;
};

TEST(StoreFlush, TenSetsBetweenTwoPassesMakeOneWrite) {
  testing::TempDir dir;
  Store store(root(dir));
  WriteCounter counter(root(dir));
  for (int i = 0; i < 10; ++i) set(store, "settings", Json{{"i", i}});
  EXPECT_EQ(counter.written("settings.json.tmp"), 0);  // setting writes nothing
  store_flush(store);
  EXPECT_EQ(counter.written("settings.json.tmp"), 1);
  EXPECT_EQ(counter.replaced("settings.json"), 1);
  EXPECT_EQ(read_json_file(document_path(root(dir), "settings")), (Json{{"i", 9}}));
  // An untouched document is never rewritten.
  (void)store_get(store, "settings");
  store_flush(store);
  EXPECT_EQ(counter.replaced("settings.json"), 1);
}

TEST(StoreFlush, AFailedTemporaryWriteKeepsTheLastGoodFileAndIsTriedAgain) {
  testing::TempDir dir;
  Store store(root(dir));
  set(store, "layout", Json{{"good", 1}});
  store_flush(store);
  // A folder in the temporary file's place makes its write fail.
  fs::create_directory(temporary_path(root(dir), "layout"));
  set(store, "layout", Json{{"good", 2}});
  store_flush(store);
  EXPECT_EQ(read_json_file(document_path(root(dir), "layout")), (Json{{"good", 1}}));
  // Once the write can succeed, the next pass writes the newest value without
  // another store_set.
  fs::remove(temporary_path(root(dir), "layout"));
  store_flush(store);
  EXPECT_EQ(read_json_file(document_path(root(dir), "layout")), (Json{{"good", 2}}));
}

TEST(StoreFlush, AStaleTemporaryFileIsNeverReadAndIsOverwritten) {
  testing::TempDir dir;
  put_file(document_path(root(dir), "layout"), "{\"file\": 1}");
  put_file(temporary_path(root(dir), "layout"), "{\"tmp\": 1}");
  Store store(root(dir));
  EXPECT_EQ(store_get(store, "layout"), (Json{{"file", 1}}));
  set(store, "layout", Json{{"new", 1}});
  store_flush(store);
  EXPECT_FALSE(fs::exists(temporary_path(root(dir), "layout")));
  EXPECT_EQ(read_json_file(document_path(root(dir), "layout")), (Json{{"new", 1}}));
}

TEST(StoreFlush, ConcurrentFlushesWriteTheNewestValueAndLeaveNoTemporaryFile) {
  testing::TempDir dir;
  Store store(root(dir));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) store_flush(store);
  });
  for (int i = 0; i <= 2000; ++i) set(store, "layout", Json{{"i", i}});
  done = true;
  writer.join();
  store_flush(store);  // the exit flush
  EXPECT_EQ(read_json_file(document_path(root(dir), "layout")), (Json{{"i", 2000}}));
  EXPECT_FALSE(fs::exists(temporary_path(root(dir), "layout")));
}

// Whether the thread waits on a lock now (its system call is a futex wait).
bool waits_on_a_lock(pid_t thread) {
  const std::string text = file_text("/proc/self/task/" + std::to_string(thread) + "/syscall");
  return text.starts_with(std::to_string(SYS_futex) + " ");
}

// The exit flush waits for a writer pass under way: when it returns, every
// document that either pass took is written. The writer's pass is held in
// the middle of its write: its temporary file is a pipe that is read only
// once the exit flush has been seen waiting (or has returned, the fault).
TEST(StoreFlush, TheExitFlushWaitsForAWriterPassUnderWay) {
  testing::TempDir dir;
  Store store(root(dir));
  const fs::path pipe = temporary_path(root(dir), "layout");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  platform::UniqueFd reader(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(reader);
  const Json layout{{"pad", std::string(1 << 20, 'x')}};  // more than a pipe holds
  set(store, "layout", layout);
  std::thread writer([&] { store_flush(store); });
  pollfd writing{reader.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&writing, 1, 60'000), 1) << "the writer's pass never began to write";

  set(store, "settings", Json{{"locale", "sv"}});
  std::atomic<pid_t> exit_thread{0};
  std::atomic<bool> exit_returned{false};
  std::thread exit_flush([&] {
    exit_thread = static_cast<pid_t>(::gettid());
    store_flush(store);
    exit_returned = true;
  });
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!exit_returned && !(exit_thread && waits_on_a_lock(exit_thread)) &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(exit_returned) << "the exit flush returned while a writer pass was still writing";

  std::string written;
  ::fcntl(reader.get(), F_SETFL, 0);
  char buffer[65536];
  for (ssize_t n; (n = ::read(reader.get(), buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      written.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  writer.join();
  exit_flush.join();
  EXPECT_EQ(written, pretty_json(layout));
  EXPECT_EQ(read_json_file(document_path(root(dir), "settings")), (Json{{"locale", "sv"}}));
}

TEST(StoreSet, TheChangeCarriesSortedKeysInTheOrderNameValueOrigin) {
  testing::TempDir dir;
  Store store(root(dir));
  std::vector<std::pair<std::string, std::string>> events;
  const EmitEvent record = [&](const std::string& event, platform::OrderedJson payload) {
    events.emplace_back(event, payload.dump());
  };
  const Json value = Json::parse(R"({"b": 1, "a": {"z": 2.5, "B": null}})");
  EXPECT_TRUE(store_set(store, "settings", "layout", value, true, record));
  EXPECT_TRUE(store_set(store, "desk-1", "layout", nullptr, false, record));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "doc-changed");
  EXPECT_EQ(events[0].second,
            R"({"name":"layout","value":{"a":{"B":null,"z":2.5},"b":1},"origin":"settings"})");
  // The second set had no broadcast but was stored: null is a value like any.
  EXPECT_EQ(store_get(store, "layout"), Json(nullptr));
  store_flush(store);
  EXPECT_EQ(file_text(document_path(root(dir), "layout")), "null");
}

}  // namespace
}  // namespace corvastel::store
