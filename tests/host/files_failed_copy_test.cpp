// A folder whose copy fails part-way, pasted as a copy, moved onto another
// device or copied into a folder that exists: the destination holds exactly
// what it held before (what the copy made is taken back, nothing else, and
// links are never followed), the source is untouched, and the items done
// before it stay done and reported.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "files/made_items.h"
#include "files/os_error.h"
#include "files/transfer.h"
#include "shell/paste_copies.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using corvastel::testing::read_file;
using corvastel::testing::TempDir;
using corvastel::testing::write_file;

// Every item under `root` (links not followed) and what it is: a file with
// its bytes, a link with where it leads, a folder, a pipe, a socket.
std::map<std::string, std::string> tree_of(const std::string& root) {
  std::map<std::string, std::string> items;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const std::string path = it->path();
    const std::string name = path.substr(root.size());
    const auto status = it->symlink_status();
    if (std::filesystem::is_symlink(status)) {
      items[name] = "link to " + std::filesystem::read_symlink(path).string();
    } else if (std::filesystem::is_regular_file(status)) {
      items[name] = "file: " + read_file(path);
    } else if (std::filesystem::is_directory(status)) {
      items[name] = "folder";
    } else {
      items[name] = "other";
    }
  }
  return items;
}

void make_folder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

void make_pipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

void make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path) << path;
  std::memcpy(address.sun_path, path.data(), path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

void make_link(const std::string& leads_to, const std::string& path) {
  ASSERT_EQ(::symlink(leads_to.c_str(), path.c_str()), 0) << path;
}

// Where a case makes its items: the folder "tree" that fails to copy, a
// folder outside everything copied, and the destination.
struct Places {
  std::string tree;
  std::string outside;
  std::string dest;
};

struct FailingTree {
  const char* name;
  std::function<void(const Places&)> make;
  int error;
  // Fails only for a user whom permissions stop (root reads everything).
  bool needs_unprivileged = false;
  // The copy runs where files may not grow past 16 KiB, as on a full disk.
  bool small_disk = false;
};

const FailingTree kTrees[] = {
    {"PipeInside",
     [](const Places& at) {
       make_folder(at.tree);
       write_file(at.tree + "/a.txt", "a");
       write_file(at.tree + "/b.txt", "b");
       make_pipe(at.tree + "/pipe");
     },
     EINVAL},
    {"SocketInside",
     [](const Places& at) {
       make_folder(at.tree);
       write_file(at.tree + "/a.txt", "a");
       make_socket(at.tree + "/s");
     },
     EINVAL},
    {"PipeDeepInNestedFolders",
     [](const Places& at) {
       std::string folder = at.tree;
       for (const char* level : {"", "/one", "/two", "/three"}) {
         folder += level;
         make_folder(folder);
         write_file(folder + "/file.txt", folder);
       }
       make_pipe(folder + "/pipe");
     },
     EINVAL},
    // The copy makes links to a folder outside and to the destination itself;
    // taking them back must remove the links, never what they lead to.
    {"LinksBesideAPipe",
     [](const Places& at) {
       make_folder(at.tree);
       make_folder(at.tree + "/sub");
       make_link(at.outside, at.tree + "/to-outside");
       make_link(at.dest, at.tree + "/to-dest");
       make_link(at.dest + "/keep.txt", at.tree + "/sub/to-kept-file");
       make_link(at.tree, at.tree + "/sub/to-itself");
       make_pipe(at.tree + "/sub/pipe");
     },
     EINVAL},
    {"UnreadableFileInside",
     [](const Places& at) {
       make_folder(at.tree);
       write_file(at.tree + "/a.txt", "a");
       write_file(at.tree + "/secret.txt", "secret");
       ASSERT_EQ(::chmod((at.tree + "/secret.txt").c_str(), 0), 0);
     },
     EACCES, true},
    {"UnreadableFolderDeepInside",
     [](const Places& at) {
       make_folder(at.tree);
       make_folder(at.tree + "/one");
       write_file(at.tree + "/one/a.txt", "a");
       make_folder(at.tree + "/one/closed");
       ASSERT_EQ(::chmod((at.tree + "/one/closed").c_str(), 0), 0);
     },
     EACCES, true},
    {"DiskFullPartWay",
     [](const Places& at) {
       make_folder(at.tree);
       write_file(at.tree + "/small.txt", "small");
       make_folder(at.tree + "/inner");
       write_file(at.tree + "/inner/big.bin", std::string(256 * 1024, 'b'));
     },
     EFBIG, false, true},
};

// How the tree is copied: pasted as a copy or moved onto another device
// after "first.txt" and before "last.txt", or copied alone into a folder
// that exists.
enum class How { kPaste, kMove, kCopyInto };

struct Way {
  const char* name;
  How how;
  // The destination already holds a folder named "tree" (for a paste, the
  // copy goes to "tree (2)"), which must stay as it was.
  bool tree_taken;
};

const Way kWays[] = {
    {"PasteAsCopy", How::kPaste, false},
    {"PasteBesideAnItemOfTheSameName", How::kPaste, true},
    {"MoveOntoAnotherDevice", How::kMove, false},
    {"CopyIntoAnExistingFolder", How::kCopyInto, true},
};

Partial<MovedItem> copy_the_way(How how, const std::string& source_dir, const std::string& dest) {
  const std::vector<std::string> paths{source_dir + "/first.txt", source_dir + "/tree",
                                       source_dir + "/last.txt"};
  if (how == How::kPaste) return shell::paste_copies_partly(paths, dest);
  if (how == How::kMove) return move_paths_partly(paths, dest);
  Partial<MovedItem> report;
  report.failure = copy_recursive(source_dir + "/tree", dest + "/tree");
  return report;
}

// The report as lines of text: the error, then each record.
std::string report_text(const Partial<MovedItem>& report) {
  std::string text = (report.failure ? report.failure->text : "no error") + "\n";
  for (const auto& item : report.done)
    text += item.from + " -> " + item.to + (item.copied ? " copied" : " moved") + "\n";
  return text;
}

// Runs the copy in a child process where no file may grow past 16 KiB (the
// signal of that limit ignored, so a write fails with EFBIG as on a full
// disk), or here; answers its report as text.
std::string report_of(const std::function<Partial<MovedItem>()>& run, bool small_disk) {
  if (!small_disk) return report_text(run());
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16 * 1024, 16 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
    const std::string text = report_text(run());
    const bool written = ::write(ends[1], text.data(), text.size()) == ssize_t(text.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return text;
}

void PrintTo(const FailingTree& tree, std::ostream* out) { *out << tree.name; }
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

class FailedCopy : public ::testing::TestWithParam<std::tuple<FailingTree, Way>> {};

TEST_P(FailedCopy, LeavesTheDestinationAsItWasAndTheSourceWhole) {
  const auto& [tree, way] = GetParam();
  if (tree.needs_unprivileged && ::geteuid() == 0)
    GTEST_SKIP() << "root reads every file and folder";
  TempDir here;
  TempDir shm("/dev/shm");
  ASSERT_TRUE(here.made());
  const std::string source_dir = here / "source";
  std::string dest = here / "dest";
  if (way.how == How::kMove) {
    struct stat ours {
    }, theirs{};
    if (!shm.made() || ::stat(here.path().c_str(), &ours) != 0 ||
        ::stat(shm.path().c_str(), &theirs) != 0 || ours.st_dev == theirs.st_dev)
      GTEST_SKIP() << "no folder on another device: /dev/shm is missing or on this one";
    dest = shm / "dest";
  }
  make_folder(source_dir);
  make_folder(dest);
  make_folder(here / "outside");
  write_file(here / "outside/inside.txt", "outside");
  write_file(dest + "/keep.txt", "kept");
  write_file(source_dir + "/first.txt", "first");
  write_file(source_dir + "/last.txt", "last");
  if (way.tree_taken) {
    make_folder(dest + "/tree");
    write_file(dest + "/tree/old.txt", "old");
  }
  tree.make({source_dir + "/tree", here / "outside", dest});
  if (HasFatalFailure()) return;
  const auto source_before = tree_of(source_dir);
  const auto outside_before = tree_of(here / "outside");
  auto dest_after = tree_of(dest);

  std::string expected = os_error_text(tree.error) + "\n";
  // The item before the tree stays done and reported; the one after it is
  // not reached.
  if (way.how != How::kCopyInto) {
    expected += source_dir + "/first.txt -> " + dest + "/first.txt copied\n";
    dest_after["/first.txt"] = "file: first";
  }
  EXPECT_EQ(report_of([&] { return copy_the_way(way.how, source_dir, dest); }, tree.small_disk),
            expected);
  EXPECT_EQ(tree_of(dest), dest_after);
  EXPECT_EQ(tree_of(source_dir), source_before);
  EXPECT_EQ(tree_of(here / "outside"), outside_before);
}

INSTANTIATE_TEST_SUITE_P(TreesAndWays, FailedCopy,
                         ::testing::Combine(::testing::ValuesIn(kTrees),
                                            ::testing::ValuesIn(kWays)),
                         [](const ::testing::TestParamInfo<FailedCopy::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Another program works in the new folder while the copy fails: what it
// put there, and an item of its own put in place of one the copy made,
// stay; so does the folder that holds them. A link made is removed as the
// link.
TEST(MadeItems, TakingBackLeavesWhatAnotherProgramPutThere) {
  TempDir here;
  ASSERT_TRUE(here.made());
  const std::string folder = here / "copy";
  MadeItems made;
  const auto add = [&](const std::string& path, bool is_folder) {
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
    made.add(path, item_id(info), is_folder);
  };
  make_folder(here / "outside");
  write_file(here / "outside/inside.txt", "outside");
  make_folder(folder);
  add(folder, true);
  make_folder(folder + "/empty");
  add(folder + "/empty", true);
  write_file(folder + "/mine.txt", "mine");
  add(folder + "/mine.txt", false);
  write_file(folder + "/replaced.txt", "mine");
  add(folder + "/replaced.txt", false);
  make_link(here / "outside", folder + "/link");
  add(folder + "/link", false);

  write_file(folder + "/theirs.txt", "theirs");
  write_file(here / "new.txt", "theirs too");
  ASSERT_EQ(::rename((here / "new.txt").c_str(), (folder + "/replaced.txt").c_str()), 0);
  made.take_back();

  EXPECT_EQ(tree_of(here.path()),
            (std::map<std::string, std::string>{{"/copy", "folder"},
                                                {"/copy/theirs.txt", "file: theirs"},
                                                {"/copy/replaced.txt", "file: theirs too"},
                                                {"/outside", "folder"},
                                                {"/outside/inside.txt", "file: outside"}}));
}

}  // namespace
}  // namespace corvastel::files
