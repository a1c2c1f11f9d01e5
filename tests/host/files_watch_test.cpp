// Folder watching: the batching of changes, and the real inotify watcher.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dispatch/dispatch_command.h"
#include "files/fs_watch.h"
#include "files/pending_changes.h"
#include "platform/runtime/app.h"
#include "support/capturing_responder.h"
#include "support/portal_tree.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace corvastel::files {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::write_file;

FsEvent event(std::vector<std::string> paths) { return FsEvent{std::move(paths)}; }

TEST(PendingChanges, OneBurstGivesOneBatchNamingEachFolderOnce) {
  PendingChanges pending;
  const auto t0 = Clock::now();
  on_fs_event(pending, event({"/d/new.txt"}), t0);
  on_fs_event(pending, event({"/d/new.txt", "/d/renamed.txt"}), t0 + 100ms);
  on_fs_event(pending, event({"/d/renamed.txt"}), t0 + 200ms);
  on_fs_event(pending, event({"/d/renamed.txt", "/e/x"}), t0 + 300ms);
  EXPECT_FALSE(take_settled_batch(pending, t0 + 549ms));
  const auto batch = take_settled_batch(pending, t0 + 550ms);
  ASSERT_TRUE(batch);
  EXPECT_EQ(*batch, (std::vector<std::string>{"/d", "/e"}));
  EXPECT_FALSE(take_settled_batch(pending, t0 + 10s)) << "the batch was taken";
}

TEST(PendingChanges, ChangesEvery100msPostponeTheBatch) {
  PendingChanges pending;
  const auto t0 = Clock::now();
  auto now = t0;
  for (int i = 0; i < 30; ++i, now += 100ms) {
    on_fs_event(pending, event({"/d/busy.log"}), now);
    // The emitter looks every 120 ms; nothing has settled while changes go on.
    EXPECT_FALSE(take_settled_batch(pending, now + 99ms)) << i;
  }
  const auto last = now - 100ms;
  EXPECT_FALSE(take_settled_batch(pending, last + 249ms));
  EXPECT_TRUE(take_settled_batch(pending, last + 250ms));
}

TEST(PendingChanges, ErrorsAreIgnoredAndPathsWithoutParentStillStamp) {
  PendingChanges pending;
  const auto t0 = Clock::now();
  on_fs_event(pending, FsError{"lost"}, t0);
  EXPECT_FALSE(pending.last_change);
  on_fs_event(pending, event({"/"}), t0);
  const auto batch = take_settled_batch(pending, t0 + 250ms);
  ASSERT_TRUE(batch);
  EXPECT_TRUE(batch->empty());
  // A clock reading before the change counts as no time passed.
  on_fs_event(pending, event({"/d/a"}), t0);
  EXPECT_FALSE(take_settled_batch(pending, t0 - 1s));
}

// The watches this process holds, counted from the kernel's own records.
int inotify_watch_count() {
  int count = 0;
  DIR* fds = ::opendir("/proc/self/fdinfo");
  if (!fds) return -1;
  while (const dirent* entry = ::readdir(fds)) {
    std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
    for (std::string line; std::getline(info, line);)
      if (line.starts_with("inotify wd:")) ++count;
  }
  ::closedir(fds);
  return count;
}

// The real watcher and emitter, with the batches it emits collected.
class Watching : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    auto watcher = FolderWatcher::create(
        [this](const FsNotice& notice) { on_fs_event(*pending_, notice, Clock::now()); });
    ASSERT_NE(watcher, nullptr);
    watch_ = std::make_shared<FsWatch>(std::move(watcher));
    emitter_ = std::jthread([this](std::stop_token stop) {
      watch_flush_loop(
          pending_,
          [this](const std::vector<std::string>& folders) {
            std::lock_guard lock(mutex_);
            batches_.push_back(folders);
          },
          stop);
    });
  }

  std::vector<std::vector<std::string>> batches() {
    std::lock_guard lock(mutex_);
    return batches_;
  }

  // Whether any batch so far named the folder.
  bool reported_in_batches(const std::string& folder) {
    for (const auto& batch : batches())
      if (std::find(batch.begin(), batch.end(), folder) != batch.end()) return true;
    return false;
  }

  void clear_batches() {
    std::lock_guard lock(mutex_);
    batches_.clear();
  }

  // Waits (generously) for a batch, then a while longer for any other.
  std::vector<std::vector<std::string>> settled_batches() {
    testing::pump_until([this] { return !batches().empty(); });
    std::this_thread::sleep_for(1s);
    return batches();
  }

  TempDir dir_;
  std::shared_ptr<PendingChanges> pending_ = std::make_shared<PendingChanges>();
  std::shared_ptr<FsWatch> watch_;
  std::mutex mutex_;
  std::vector<std::vector<std::string>> batches_;
  std::jthread emitter_;
};

TEST_F(Watching, ABurstOfChangesGivesOneEventNamingTheFolderOnce) {
  const std::string as_given = dir_.path() + "/";
  watch_->watch_folders({as_given});
  {
    // The burst is quick; holding the record keeps a loaded machine from
    // spreading it over more than the settling time.
    std::lock_guard hold(pending_->mutex);
    write_file(dir_ / "new.txt", "1");
    ASSERT_EQ(::rename((dir_ / "new.txt").c_str(), (dir_ / "renamed.txt").c_str()), 0);
    write_file(dir_ / "renamed.txt", "22");
    ASSERT_EQ(::unlink((dir_ / "renamed.txt").c_str()), 0);
  }
  const auto batches = settled_batches();
  ASSERT_EQ(batches.size(), 1u);
  // The folder as it was passed in, without its trailing separator.
  EXPECT_EQ(batches[0], std::vector<std::string>{dir_.path()});
}

TEST_F(Watching, TwoSpellingsOfOneFolderEachReportThemselves) {
  ASSERT_EQ(::symlink(dir_.path().c_str(), (dir_ / "alias").c_str()), 0);
  watch_->watch_folders({dir_.path(), dir_ / "alias"});
  write_file(dir_ / "a.txt");
  const auto batches = settled_batches();
  ASSERT_FALSE(batches.empty());
  std::vector<std::string> all;
  for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{dir_.path(), dir_ / "alias"}));
}

TEST_F(Watching, OnlyExistingFoldersNotYetWatchedAreWatched) {
  const int before = inotify_watch_count();
  write_file(dir_ / "file.txt");
  watch_->watch_folders({dir_ / "file.txt", dir_ / "missing", ""});
  EXPECT_EQ(inotify_watch_count(), before);
  watch_->watch_folders({dir_.path()});
  EXPECT_EQ(inotify_watch_count(), before + 1);
  watch_->watch_folders({dir_.path(), dir_.path() + "/", dir_.path() + "//."});
  EXPECT_EQ(inotify_watch_count(), before + 1);
  // A folder made later can be asked for again.
  ASSERT_EQ(::mkdir((dir_ / "missing").c_str(), 0755), 0);
  watch_->watch_folders({dir_ / "missing"});
  EXPECT_EQ(inotify_watch_count(), before + 2);
}

// A watch follows the folder, not its path. Once the folder is moved away or
// deleted, its watch ends (the folder is reported so pages list it again),
// its later changes are not reported under the old path, and a new folder
// at that path is watched when asked for.
TEST_F(Watching, AFolderThatGoesAwayIsWatchedAnewAtItsPath) {
  const std::string sub = dir_ / "sub";
  const auto reported = [this](const std::string& folder) { return reported_in_batches(folder); };
  const auto clear = [this] { clear_batches(); };
  const struct {
    const char* how;
    std::function<void()> away;
  } cases[] = {
      {"renamed", [&] { std::filesystem::rename(sub, dir_ / "moved"); }},
      {"deleted", [&] { std::filesystem::remove_all(sub); }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(std::filesystem::create_directory(sub)) << c.how;
    watch_->watch_folders({sub});
    write_file(sub + "/one.txt");
    ASSERT_TRUE(testing::pump_until([&] { return reported(sub); })) << c.how;

    c.away();
    EXPECT_TRUE(testing::pump_until([&] { return reported(sub); })) << c.how;
    std::this_thread::sleep_for(1s);
    clear();
    if (std::filesystem::exists(dir_ / "moved")) {
      write_file(dir_ / "moved/two.txt");
      std::this_thread::sleep_for(1s);
      EXPECT_FALSE(reported(sub)) << "a change of the moved folder named its old path";
      std::filesystem::remove_all(dir_ / "moved");
      std::this_thread::sleep_for(1s);
      clear();
    }

    ASSERT_TRUE(std::filesystem::create_directory(sub)) << c.how;
    watch_->watch_folders({sub});
    write_file(sub + "/three.txt");
    EXPECT_TRUE(testing::pump_until([&] { return reported(sub); }))
        << "the new folder at the " << c.how << " one's path is not watched";
    std::filesystem::remove_all(sub);
    std::this_thread::sleep_for(1s);
    clear();
  }
}

// A folder whose watch ended (deleted, or moved away with a file put in its
// place) is watched again by watch_again once a folder stands at its path:
// nobody asks for it again, since nothing reports its return.
TEST_F(Watching, AFolderMadeAgainAtItsPathIsWatchedAgainUnasked) {
  const std::string sub = dir_ / "sub";
  const std::string kept = dir_ / "kept";
  const auto reported = [this](const std::string& folder) { return reported_in_batches(folder); };
  const auto clear = [this] { clear_batches(); };
  ASSERT_TRUE(std::filesystem::create_directory(kept));
  const struct {
    const char* how;
    std::function<void()> away;
    std::function<void()> back;
  } cases[] = {
      {"deleted", [&] { std::filesystem::remove_all(sub); },
       [&] { std::filesystem::create_directory(sub); }},
      {"moved away, a file in its place",
       [&] {
         std::filesystem::rename(sub, dir_ / "moved");
         write_file(sub);
       },
       [&] {
         std::filesystem::remove(sub);
         std::filesystem::rename(dir_ / "moved", sub);
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(std::filesystem::create_directory(sub)) << c.how;
    watch_->watch_folders({sub, kept});
    EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{}) << c.how;
    c.away();
    ASSERT_TRUE(testing::pump_until([&] { return reported(sub); })) << c.how;
    EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{}) << c.how;
    c.back();
    EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{sub}) << c.how;
    EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{}) << c.how;
    clear();
    write_file(sub + "/again.txt");
    EXPECT_TRUE(testing::pump_until([&] { return reported(sub); }))
        << "the folder " << c.how << " and made again is not watched";
    std::filesystem::remove_all(sub);
    ASSERT_TRUE(testing::pump_until([&] { return reported(sub); })) << c.how;
    clear();
  }
}

// A watched path that is a link, pointed at another folder: the watch
// follows the folder it led to, so watch_again moves it to the new one.
TEST_F(Watching, ALinkPointedElsewhereIsWatchedAtItsNewFolder) {
  const std::string first = dir_ / "first";
  const std::string second = dir_ / "second";
  const std::string link = dir_ / "link";
  ASSERT_TRUE(std::filesystem::create_directory(first));
  ASSERT_TRUE(std::filesystem::create_directory(second));
  ASSERT_EQ(::symlink(first.c_str(), link.c_str()), 0);
  watch_->watch_folders({link});
  EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{});

  ASSERT_EQ(::unlink(link.c_str()), 0);
  ASSERT_EQ(::symlink(second.c_str(), link.c_str()), 0);
  EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{link});
  EXPECT_EQ(watch_->watch_again(), std::vector<std::string>{});
  std::this_thread::sleep_for(1s);
  clear_batches();

  write_file(first + "/old.txt");
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(reported_in_batches(link)) << "a change of the folder it no longer leads to";
  write_file(second + "/new.txt");
  EXPECT_TRUE(testing::pump_until([&] { return reported_in_batches(link); }))
      << "the folder it leads to now is not watched";
}

// An entry moved in from an unwatched folder is a change of the watched one,
// and one moved out is a change too.
TEST_F(Watching, EntriesMovedInAndOutAreReported) {
  const std::string outside = dir_ / "outside";
  const std::string watched = dir_ / "watched";
  ASSERT_TRUE(std::filesystem::create_directory(outside));
  ASSERT_TRUE(std::filesystem::create_directory(watched));
  write_file(outside + "/in.txt");
  watch_->watch_folders({watched});
  const auto reported = [this](const std::string& folder) {
    for (const auto& batch : batches())
      if (std::find(batch.begin(), batch.end(), folder) != batch.end()) return true;
    return false;
  };
  std::filesystem::rename(outside + "/in.txt", watched + "/in.txt");
  EXPECT_TRUE(testing::pump_until([&] { return reported(watched); }));
  EXPECT_FALSE(reported(outside));
  {
    std::lock_guard lock(mutex_);
    batches_.clear();
  }
  std::filesystem::rename(watched + "/in.txt", outside + "/back.txt");
  EXPECT_TRUE(testing::pump_until([&] { return reported(watched); }));
}

// More changes than the kernel queues while the watcher is busy: which
// entries changed is lost, so every watched folder is reported.
TEST(FolderWatcher, AnOverflowReportsEveryWatchedFolder) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string busy = dir / "busy";
  const std::string quiet = dir / "quiet";
  ASSERT_TRUE(std::filesystem::create_directory(busy));
  ASSERT_TRUE(std::filesystem::create_directory(quiet));
  int queued = 16384;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;

  std::mutex mutex;
  std::condition_variable changed;
  bool first_seen = false;
  bool released = false;
  std::vector<std::string> after_first;
  auto watcher = FolderWatcher::create([&](const FsNotice& notice) {
    std::unique_lock lock(mutex);
    if (!first_seen) {
      // Holds the watcher's thread while the kernel's queue overflows.
      first_seen = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
      return;
    }
    if (const auto* event = std::get_if<FsEvent>(&notice))
      after_first.insert(after_first.end(), event->paths.begin(), event->paths.end());
    changed.notify_all();
  });
  ASSERT_NE(watcher, nullptr);
  ASSERT_TRUE(watcher->watch(busy));
  ASSERT_TRUE(watcher->watch(quiet));
  write_file(busy + "/first");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 60s, [&] { return first_seen; }));
  }
  // Each new file gives at least two events (made, then closed).
  for (int i = 0; i < queued; ++i) write_file(busy + "/" + std::to_string(i));
  std::unique_lock lock(mutex);
  released = true;
  changed.notify_all();
  const auto names = [&](const std::string& folder) {
    return std::find(after_first.begin(), after_first.end(), folder + "/.") != after_first.end();
  };
  EXPECT_TRUE(changed.wait_for(lock, 60s, [&] { return names(busy) && names(quiet); }))
      << "the overflow did not report every watched folder";
}

// A watched folder whose file system is unmounted (a removed stick) is
// reported as a folder that went away, and can be watched again once there
// is a folder at its path. Mounting needs root.
TEST_F(Watching, AnUnmountedFolderIsReportedLikeOneThatWentAway) {
  const std::string stick = dir_ / "stick";
  ASSERT_TRUE(std::filesystem::create_directory(stick));
  if (::mount("corvastel-test", stick.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
  const std::string portal = stick + "/portal";
  ASSERT_TRUE(std::filesystem::create_directory(portal));
  watch_->watch_folders({portal});
  write_file(portal + "/one.txt");
  const auto reported = [this](const std::string& folder) {
    for (const auto& batch : batches())
      if (std::find(batch.begin(), batch.end(), folder) != batch.end()) return true;
    return false;
  };
  ASSERT_TRUE(testing::pump_until([&] { return reported(portal); }));
  std::this_thread::sleep_for(1s);
  {
    std::lock_guard lock(mutex_);
    batches_.clear();
  }
  ASSERT_EQ(::umount(stick.c_str()), 0) << std::strerror(errno);
  EXPECT_TRUE(testing::pump_until([&] { return reported(portal); }))
      << "the unmounted folder was not reported";

  // A folder at that path now is watched anew.
  ASSERT_TRUE(std::filesystem::create_directory(portal));
  watch_->watch_folders({portal});
  std::this_thread::sleep_for(1s);
  {
    std::lock_guard lock(mutex_);
    batches_.clear();
  }
  write_file(portal + "/two.txt");
  EXPECT_TRUE(testing::pump_until([&] { return reported(portal); }));
}

TEST(WatchSetCommand, AnswersNullAndWatches) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no application without a display: " << error;
  TempDir dir;
  ASSERT_TRUE(dir.made());
  auto watcher = FolderWatcher::create([](const FsNotice&) {});
  ASSERT_NE(watcher, nullptr);
  app->states().manage(std::make_shared<FsWatch>(std::move(watcher)));
  const int before = inotify_watch_count();
  for (const auto& paths : {platform::Json::array({dir.path(), "", dir / "missing"}),
                            platform::Json::array({dir.path()})}) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    ASSERT_TRUE(corvastel::app::dispatch::dispatch_command(
        *app, {"watch_set", {platform::Json{{"paths", paths}}, {}}, "desk-0", responder}));
    EXPECT_EQ(responder->error(), std::nullopt);
    EXPECT_TRUE(responder->value().is_null());
  }
  EXPECT_EQ(inotify_watch_count(), before + 1);
}

// A portal's folders outside its root, as the kernel resolves both, are
// not watched: their changes would tell the page what goes on there.
TEST(WatchSetCommand, WatchesNothingOutsideThePortalsRoot) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no application without a display: " << error;
  TempDir dir;
  ASSERT_TRUE(dir.made());
  ASSERT_TRUE(testing::make_portal_tree(dir));
  auto watcher = FolderWatcher::create([](const FsNotice&) {});
  ASSERT_NE(watcher, nullptr);
  app->states().manage(std::make_shared<FsWatch>(std::move(watcher)));
  const int before = inotify_watch_count();
  auto responder = std::make_shared<testing::CapturingResponder>();
  const auto paths =
      platform::Json::array({dir / "root/../outside", dir / "root/leads-out", dir / "root/sub"});
  ASSERT_TRUE(corvastel::app::dispatch::dispatch_command(
      *app, {"watch_set",
             {platform::Json{{"paths", paths}, {"root", dir / "root"}}, {}},
             "desk-0",
             responder}));
  EXPECT_EQ(responder->error(), std::nullopt);
  EXPECT_EQ(inotify_watch_count(), before + 1);

  // Without the root, a folder written with ".." is not watched either.
  auto unrooted = std::make_shared<testing::CapturingResponder>();
  ASSERT_TRUE(corvastel::app::dispatch::dispatch_command(
      *app, {"watch_set",
             {platform::Json{{"paths", platform::Json::array({dir / "root/../outside"})}}, {}},
             "desk-0",
             unrooted}));
  EXPECT_EQ(unrooted->error(), std::nullopt);
  EXPECT_EQ(inotify_watch_count(), before + 1);
}

// A portal's folder that is not made yet, as its root may not be, is
// watched once made when it will lie in the root; one whose missing part
// climbs with "..", or leads through a link to nothing, is not.
TEST(WatchSetCommand, APortalsFolderNotYetMadeIsWatchedOnceMadeInItsRoot) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no application without a display: " << error;
  TempDir dir;
  ASSERT_TRUE(dir.made());
  ASSERT_TRUE(testing::make_portal_tree(dir));
  std::filesystem::create_directory_symlink(dir / "nowhere", dir / "root/dangling");
  auto watcher = FolderWatcher::create([](const FsNotice&) {});
  ASSERT_NE(watcher, nullptr);
  auto watch = std::make_shared<FsWatch>(std::move(watcher));
  app->states().manage(watch);
  const std::string made = dir / "root/new/deeper";
  const std::string later_root = dir / "later";
  for (const auto& [paths, root] : {
           std::pair{platform::Json::array(
                         {made, dir / "root/gone/../../outside", dir / "root/dangling/x"}),
                     std::string(dir / "root")},
           std::pair{platform::Json::array({later_root}), later_root},
       }) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    ASSERT_TRUE(corvastel::app::dispatch::dispatch_command(
        *app, {"watch_set",
               {platform::Json{{"paths", paths}, {"root", root}}, {}},
               "desk-0",
               responder}));
    EXPECT_EQ(responder->error(), std::nullopt);
  }
  std::filesystem::create_directories(made);
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_directories(dir / "nowhere/x");
  std::filesystem::create_directories(later_root);
  auto again = watch->watch_again();
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, (std::vector<std::string>{later_root, made}));
}

TEST(WatchSetCommand, WithoutAWatcherWatchesNothing) {
  FsWatch watch(nullptr);
  TempDir dir;
  ASSERT_TRUE(dir.made());
  const int before = inotify_watch_count();
  watch.watch_folders({dir.path()});
  EXPECT_EQ(inotify_watch_count(), before);
}

}  // namespace
}  // namespace corvastel::files
