// Renaming, new folders, moves, copies and the Trash, on real folders.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/item_operations.h"
#include "files/os_error.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"
#include "support/failure_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::exists;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::vector<MovedItem> moved_or_fail(const Outcome<std::vector<MovedItem>>& outcome) {
  if (const auto* failure = std::get_if<Failure>(&outcome)) {
    ADD_FAILURE() << "move failed: " << failure->text;
    return {};
  }
  return std::get<std::vector<MovedItem>>(outcome);
}

bool same_record(const MovedItem& a, const MovedItem& b) {
  return a.from == b.from && a.to == b.to && a.copied == b.copied;
}

// The bytes that a page's text stands for each stray byte (see
// platform/os_name.h).
std::string escapes_of(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) text += platform::text_from_os_name(std::string(1, c));
  return text;
}

// The working folder of this process for one test, set back afterwards.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

class FileOperations : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.made()); }
  std::string at(const std::string& name) const { return dir_ / name; }
  void make_dir(const std::string& name) { ASSERT_EQ(::mkdir(at(name).c_str(), 0755), 0) << name; }
  // Whether /dev/shm lies on another device than the test's folder.
  bool shm_is_another_device() const {
    struct stat here {
    }, shm{};
    return ::stat("/dev/shm", &shm) == 0 && ::stat(dir_.path().c_str(), &here) == 0 &&
           shm.st_dev != here.st_dev;
  }
  TempDir dir_;
};

TEST(OsErrorText, SystemMessageThenTheCode) {
  EXPECT_EQ(os_error_text(ENOENT), std::string(::strerror(ENOENT)) + " (os error 2)");
}

TEST_F(FileOperations, RenameTrimsChecksAndNeverReplaces) {
  write_file(at("report.txt"), "report");
  write_file(at("other.txt"), "other");
  const struct {
    const char* new_name;
    std::string answer;  // the new path, or the error text
  } cases[] = {
      {".", "invalid-name"},     {"..", "invalid-name"},    {"end.", "invalid-name"},
      {"end. ", "invalid-name"}, {"why?", "invalid-name"},  {"tab\there", "invalid-name"},
      {"other.txt", "exists"},   {" other.txt ", "exists"},
  };
  for (const auto& c : cases) {
    const auto outcome = rename_path(at("report.txt"), c.new_name);
    EXPECT_EQ(error_of(outcome), c.answer) << c.new_name;
  }
  EXPECT_EQ(read_file(at("report.txt")), "report");
  EXPECT_EQ(read_file(at("other.txt")), "other");

  // Its own name: the path comes back as given and nothing is touched.
  const std::string as_given = dir_.path() + "//report.txt";
  EXPECT_EQ(std::get<std::string>(rename_path(as_given, "report.txt")), as_given);

  // Spaces around the new name are dropped.
  EXPECT_EQ(std::get<std::string>(rename_path(at("report.txt"), "  Budget.xlsx ")),
            at("Budget.xlsx"));
  EXPECT_EQ(read_file(at("Budget.xlsx")), "report");
}

TEST_F(FileOperations, RenameToAnotherLetterCase) {
  write_file(at("report.txt"), "report");
  EXPECT_EQ(std::get<std::string>(rename_path(at("report.txt"), "REPORT.txt")), at("REPORT.txt"));
  EXPECT_EQ(read_file(at("REPORT.txt")), "report");
  EXPECT_FALSE(exists(at("report.txt")));
  // Where the other case is another file, that file stays.
  write_file(at("report.txt"), "second");
  EXPECT_EQ(error_of(rename_path(at("report.txt"), "REPORT.txt")), "exists");
  EXPECT_EQ(read_file(at("REPORT.txt")), "report");
  EXPECT_EQ(read_file(at("report.txt")), "second");
}

// A hard link pair: two names of one file. A rename to the other name would
// be answered by the kernel with success and change nothing.
TEST_F(FileOperations, RenameToAnotherNameOfTheSameFileIsRefused) {
  write_file(at("report.txt"), "report");
  ASSERT_EQ(::link(at("report.txt").c_str(), at("REPORT.txt").c_str()), 0);
  EXPECT_EQ(error_of(rename_path(at("report.txt"), "REPORT.txt")), "exists");
  EXPECT_TRUE(exists(at("report.txt")));
  EXPECT_TRUE(exists(at("REPORT.txt")));
}

// Paths that are not absolute would act on the host's working folder: here
// a folder full of items with those very names, all of which must stay.
TEST_F(FileOperations, PathsThatAreNotAbsoluteTouchNothing) {
  const std::string shell_item = "::{645FF040-5081-101B-9EC6-08002B30309D}";
  make_dir("dest");
  make_dir("sub");
  write_file(at("d.txt"), "d");
  write_file(at(shell_item), "a file named like a shell item");
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
      names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }();
  {
    const WorkingFolder inside(dir_.path());
    const struct {
      const char* what;
      std::string error;
      std::string expected;
    } cases[] = {
        {"rename a bare name", error_of(rename_path("d.txt", "e.txt")), os_error_text(EINVAL)},
        {"rename a shell item", error_of(rename_path(shell_item, "e.txt")), os_error_text(EINVAL)},
        {"new folder in \"\"", error_of(make_folder("", "New")), os_error_text(EINVAL)},
        {"new folder in \".\"", error_of(make_folder(".", "New")), os_error_text(EINVAL)},
        {"move a bare name", error_of(move_paths({"d.txt"}, at("dest"))), os_error_text(EINVAL)},
        {"move a shell item", error_of(move_paths({shell_item}, at("dest"))),
         os_error_text(ENOENT)},
        {"move into \".\"", error_of(move_paths({at("d.txt")}, ".")), "not-a-folder"},
        {"move into \"sub\"", error_of(move_paths({at("d.txt")}, "sub")), "not-a-folder"},
        {"copy a bare name", copy_recursive("d.txt", at("dest/d.txt")).value_or(Failure{}).text,
         os_error_text(EINVAL)},
        {"trash a bare name", trash_paths({"d.txt"}).value_or(Failure{}).text,
         "Error during a `trash` operation: " + os_error_text(EINVAL)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
    EXPECT_FALSE(path_taken("d.txt"));
  }
  std::vector<std::string> after;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
    after.push_back(entry.path().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

// A name is judged by the bytes that reach the disk: escapes of stray bytes
// that combine into a control character or white space count as that.
TEST_F(FileOperations, NamesAreCheckedAsTheyReachTheDisk) {
  const struct {
    std::string name;
    const char* made;  // nullptr: refused
  } cases[] = {
      {"x" + escapes_of("\xC2\x85") + "y", nullptr},   // U+0085, a control character
      {"." + escapes_of("\xC2\xA0"), nullptr},         // "." and a no-break space
      {"end." + escapes_of("\xE3\x80\x80"), nullptr},  // ends in "." once trimmed
      {"trimmed" + escapes_of("\xC2\xA0"), "trimmed"},
      {escapes_of("caf\xC3\xA9"), "caf\u00e9"},  // plain text, once written
  };
  for (const auto& c : cases) {
    const auto made = make_folder(dir_.path(), c.name);
    if (!c.made) {
      EXPECT_EQ(error_of(made), "invalid-name") << c.name;
      continue;
    }
    EXPECT_EQ(error_of(made), "") << c.name;
    EXPECT_EQ(std::get<std::string>(made), at(c.made));
    EXPECT_TRUE(std::filesystem::is_directory(at(c.made))) << c.made;
  }
  write_file(at("a.txt"));
  EXPECT_EQ(error_of(rename_path(at("a.txt"), "b" + escapes_of("\xC2\x9F"))), "invalid-name");
  EXPECT_EQ(std::get<std::string>(rename_path(at("a.txt"), " b" + escapes_of("\xE2\x80\x83"))),
            at("b"));
  make_dir("dest");
  write_file(at("c.txt"));
  const auto moved =
      moved_or_fail(move_paths({at("c.txt")}, at("dest"), {"c" + escapes_of("\xC2\x85")}));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].to, at("dest/c.txt"));
}

TEST_F(FileOperations, RenameWithoutParentOrSource) {
  EXPECT_EQ(error_of(rename_path("/", "x")), "no-parent");
  EXPECT_EQ(error_of(rename_path("", "x")), "no-parent");
  EXPECT_EQ(error_of(rename_path(at("missing"), "x")), os_error_text(ENOENT));
}

TEST_F(FileOperations, CreateFolderTakesTheFirstFreeName) {
  make_dir("New folder");
  make_dir("New folder (2)");
  write_file(at("plan.old"));
  write_file(at(".config"));
  const struct {
    const char* name;
    const char* made;
  } cases[] = {{"New folder", "New folder (3)"},
               {" plan.old", "plan (2).old"},
               {".config", ".config (2)"},
               {"Fresh", "Fresh"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::get<std::string>(make_folder(dir_.path(), c.name)), at(c.made)) << c.name;
    struct stat info {};
    EXPECT_EQ(::stat(at(c.made).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.made;
  }
  EXPECT_EQ(error_of(make_folder(dir_.path(), "a/b")), "invalid-name");
  EXPECT_EQ(error_of(make_folder(at("missing"), "x")), os_error_text(ENOENT));
}

TEST_F(FileOperations, MoveSkipsWhatIsAlreadyThereAndFoldersIntoThemselves) {
  make_dir("dest");
  make_dir("tree");
  make_dir("tree/sub");
  write_file(at("dest/here.txt"));
  write_file(at("a.txt"), "a");
  // Already in the folder: nothing, not even a record.
  EXPECT_TRUE(moved_or_fail(move_paths({at("dest/here.txt")}, at("dest"))).empty());
  EXPECT_TRUE(exists(at("dest/here.txt")));

  // Into itself or its subfolder: skipped; the others still move.
  const auto moved = moved_or_fail(move_paths({at("tree"), at("a.txt")}, at("tree/sub")));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(same_record(moved[0], {at("a.txt"), at("tree/sub/a.txt"), false}));
  EXPECT_TRUE(moved_or_fail(move_paths({at("tree")}, at("tree"))).empty());
  EXPECT_TRUE(exists(at("tree/sub")));
}

TEST_F(FileOperations, MoveTakesExactNamesWhereTheyAreFree) {
  make_dir("dest");
  write_file(at("Report (2).pdf"), "restored");
  write_file(at("b.txt"), "b");
  write_file(at("c.txt"), "c");
  write_file(at("d.txt"), "d");
  const auto moved =
      moved_or_fail(move_paths({at("Report (2).pdf"), at("b.txt"), at("c.txt"), at("d.txt")},
                               at("dest"), {"Report.pdf", "../b.txt", "x/c.txt"}));
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved[0].to, at("dest/Report.pdf"));
  EXPECT_EQ(moved[1].to, at("dest/b.txt"));  // a path, not a name: ignored
  EXPECT_EQ(moved[2].to, at("dest/c.txt"));
  EXPECT_EQ(moved[3].to, at("dest/d.txt"));  // no exact name for it
  EXPECT_EQ(read_file(at("dest/Report.pdf")), "restored");

  // A taken exact name falls back to a numbered one.
  write_file(at("Report (2).pdf"), "second");
  write_file(at("dest/Report (2).pdf"), "taken too");
  const auto again = moved_or_fail(move_paths({at("Report (2).pdf")}, at("dest"), {"Report.pdf"}));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].to, at("dest/Report (2) (2).pdf"));
  EXPECT_EQ(read_file(at("dest/Report.pdf")), "restored");
  EXPECT_EQ(read_file(at("dest/Report (2).pdf")), "taken too");
}

TEST_F(FileOperations, MoveStopsAtTheFirstFailure) {
  make_dir("dest");
  write_file(at("first.txt"));
  for (const auto& second :
       {at("missing.txt"), std::string("::{645FF040-5081-101B-9EC6-08002B30309D}")}) {
    write_file(at("first.txt"));
    const auto outcome = move_paths({at("first.txt"), second}, at("dest"));
    EXPECT_EQ(error_of(outcome), os_error_text(ENOENT)) << second;
    // The first one stays moved.
    EXPECT_FALSE(exists(at("first.txt")));
    EXPECT_TRUE(exists(at("dest/first.txt")));
    std::filesystem::remove(at("dest/first.txt"));
  }
}

TEST_F(FileOperations, APartlyMoveAnswersWhatItDidBeforeTheFailure) {
  make_dir("dest");
  write_file(at("first.txt"), "first");
  write_file(at("third.txt"), "third");
  const auto report =
      move_paths_partly({at("first.txt"), at("missing.txt"), at("third.txt")}, at("dest"));
  ASSERT_EQ(report.done.size(), 1u);
  EXPECT_TRUE(same_record(report.done[0], {at("first.txt"), at("dest/first.txt"), false}));
  ASSERT_TRUE(report.failure);
  EXPECT_EQ(report.failure->text, os_error_text(ENOENT));
  EXPECT_EQ(read_file(at("third.txt")), "third");

  const auto nowhere = move_paths_partly({at("third.txt")}, at("missing"));
  EXPECT_TRUE(nowhere.done.empty());
  ASSERT_TRUE(nowhere.failure);
  EXPECT_EQ(nowhere.failure->text, "not-a-folder");

  const auto all = move_paths_partly({at("third.txt")}, at("dest"));
  EXPECT_FALSE(all.failure);
  ASSERT_EQ(all.done.size(), 1u);
  EXPECT_EQ(all.done[0].to, at("dest/third.txt"));
}

// Positions in `exactName` count every source, also those skipped.
TEST_F(FileOperations, ExactNamesFollowTheirSourcesPastSkippedOnes) {
  make_dir("dest");
  write_file(at("dest/here.txt"));
  write_file(at("b.txt"), "b");
  const auto moved = moved_or_fail(move_paths({at("dest/here.txt"), "/", at("b.txt")}, at("dest"),
                                              {"first.txt", "second.txt", "third.txt"}));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(same_record(moved[0], {at("b.txt"), at("dest/third.txt"), false}));
  EXPECT_EQ(read_file(at("dest/third.txt")), "b");
}

// With the name and every numbered form taken, nothing lands on another item.
TEST_F(FileOperations, EveryNumberedNameTakenIsRefused) {
  make_dir("dest");
  write_file(at("dest/a.txt"), "taken");
  make_dir("dest/New");
  for (int i = 2; i <= 9999; ++i) {
    write_file(at("dest/a (" + std::to_string(i) + ").txt"), "taken");
    make_dir("dest/New (" + std::to_string(i) + ")");
  }
  write_file(at("a.txt"), "mine");
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("dest"))), os_error_text(EEXIST));
  EXPECT_EQ(read_file(at("a.txt")), "mine");
  EXPECT_EQ(read_file(at("dest/a.txt")), "taken");
  EXPECT_EQ(error_of(make_folder(at("dest"), "New")), os_error_text(EEXIST));
}

// A link to a folder is that folder: the items land in it, under the path as
// the caller wrote it.
TEST_F(FileOperations, ALinkToAFolderIsAFolderToMoveInto) {
  make_dir("real");
  ASSERT_EQ(::symlink(at("real").c_str(), at("link").c_str()), 0);
  write_file(at("a.txt"), "a");
  const auto moved = moved_or_fail(move_paths({at("a.txt")}, at("link")));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(same_record(moved[0], {at("a.txt"), at("link/a.txt"), false}));
  EXPECT_EQ(read_file(at("real/a.txt")), "a");
  // An item already in the folder, reached through the link, stays.
  EXPECT_TRUE(moved_or_fail(move_paths({at("real/a.txt")}, at("link"))).empty());
  EXPECT_TRUE(std::filesystem::is_symlink(at("link")));
}

TEST_F(FileOperations, MoveNeedsAnExistingFolder) {
  write_file(at("a.txt"));
  write_file(at("file"));
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("file"))), "not-a-folder");
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("missing"))), "not-a-folder");
  EXPECT_TRUE(exists(at("a.txt")));
}

TEST_F(FileOperations, MoveOntoAnotherDeviceCopies) {
  if (!shm_is_another_device())
    GTEST_SKIP() << "no folder on another device: /dev/shm is missing or on the test's device";
  TempDir other("/dev/shm");
  ASSERT_TRUE(other.made());
  make_dir("tree");
  write_file(at("tree/inner.txt"), "inner");
  write_file(at("a.txt"), "a");
  const auto moved = moved_or_fail(move_paths({at("a.txt"), at("tree")}, other.path()));
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_TRUE(same_record(moved[0], {at("a.txt"), other / "a.txt", true}));
  EXPECT_TRUE(same_record(moved[1], {at("tree"), other / "tree", true}));
  EXPECT_EQ(read_file(other / "a.txt"), "a");
  EXPECT_EQ(read_file(other / "tree/inner.txt"), "inner");
  // A move onto another device is a copy: the sources stay.
  EXPECT_EQ(read_file(at("a.txt")), "a");
  EXPECT_EQ(read_file(at("tree/inner.txt")), "inner");
}

// The first failed copy ends the call: later sources are not copied, and
// no records come back.
TEST_F(FileOperations, MoveStopsAfterAFailedCopy) {
  if (!shm_is_another_device())
    GTEST_SKIP() << "no folder on another device: /dev/shm is missing or on the test's device";
  TempDir other("/dev/shm");
  ASSERT_TRUE(other.made());
  make_dir("tree");
  // A pipe has no contents to copy: its copy fails.
  ASSERT_EQ(::mkfifo(at("tree/pipe").c_str(), 0600), 0);
  write_file(at("first.txt"), "first");
  write_file(at("last.txt"), "last");
  const auto outcome = move_paths({at("first.txt"), at("tree"), at("last.txt")}, other.path());
  EXPECT_EQ(error_of(outcome), os_error_text(EINVAL));
  EXPECT_EQ(read_file(other / "first.txt"), "first");
  EXPECT_FALSE(exists(other / "last.txt"));
  EXPECT_EQ(read_file(at("last.txt")), "last");
  EXPECT_TRUE(exists(at("tree/pipe")));
}

TEST_F(FileOperations, CopyEndsOnLinkCyclesAndNeverCopiesIntoItself) {
  make_dir("src");
  make_dir("src/sub");
  write_file(at("src/sub/deep.txt"), "deep");
  write_file(at("src/.hidden"), "hidden");
  ASSERT_EQ(::symlink(at("src").c_str(), at("src/sub/loop").c_str()), 0);

  EXPECT_FALSE(copy_recursive(at("src"), at("copy")).has_value());
  EXPECT_EQ(read_file(at("copy/sub/deep.txt")), "deep");
  EXPECT_EQ(read_file(at("copy/.hidden")), "hidden");
  // The link is copied as the link, not gone into.
  EXPECT_TRUE(std::filesystem::is_symlink(at("copy/sub/loop")));
  EXPECT_EQ(std::filesystem::read_symlink(at("copy/sub/loop")), at("src"));

  // A target inside the source: the tree is copied once, not again and again.
  EXPECT_FALSE(copy_recursive(at("src"), at("src/sub/inner")).has_value());
  EXPECT_EQ(read_file(at("src/sub/inner/sub/deep.txt")), "deep");
  EXPECT_FALSE(exists(at("src/sub/inner/sub/inner")));

  // A file never lands on an existing one.
  write_file(at("x.txt"), "new");
  write_file(at("y.txt"), "old");
  EXPECT_EQ(copy_recursive(at("x.txt"), at("y.txt"))->text, os_error_text(EEXIST));
  EXPECT_EQ(read_file(at("y.txt")), "old");
}

// A symbolic link is copied as a link to the same place, never followed: one
// to a file without end (/proc/self/pagemap), to a folder, or to nothing.
// Only regular files and folders are copied as contents: a pipe is refused
// (opening it would wait, reading it would never end), and a pseudo-file
// that gives more than the size it reported stops its copy.
TEST_F(FileOperations, LinksAreCopiedAsLinksAndOnlyFilesAndFoldersAsContents) {
  make_dir("folder");
  write_file(at("folder/inside.txt"), "inside");
  make_dir("dest");
  const struct {
    const char* name;
    std::string leads_to;
  } links[] = {
      {"endless", "/proc/self/pagemap"},
      {"to-folder", at("folder")},
      {"relative", "folder/inside.txt"},
      {"nowhere", at("missing")},
  };
  for (const auto& link : links) {
    ASSERT_EQ(::symlink(link.leads_to.c_str(), at(link.name).c_str()), 0) << link.name;
    EXPECT_FALSE(copy_recursive(at(link.name), at("dest/") + link.name).has_value()) << link.name;
    EXPECT_TRUE(std::filesystem::is_symlink(at("dest/") + link.name)) << link.name;
    EXPECT_EQ(std::filesystem::read_symlink(at("dest/") + link.name), link.leads_to) << link.name;
  }
  // Inside a folder the same: the tree's link stays a link.
  ASSERT_EQ(::symlink("/proc/self/pagemap", at("folder/endless").c_str()), 0);
  EXPECT_FALSE(copy_recursive(at("folder"), at("dest/tree")).has_value());
  EXPECT_EQ(read_file(at("dest/tree/inside.txt")), "inside");
  EXPECT_TRUE(std::filesystem::is_symlink(at("dest/tree/endless")));

  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  EXPECT_EQ(copy_recursive(at("pipe"), at("dest/pipe"))->text, os_error_text(EINVAL));
  EXPECT_FALSE(exists(at("dest/pipe")));
  EXPECT_FALSE(std::filesystem::is_symlink(at("dest/pipe")));

  // Pseudo-files report a size of 0 and give more; /proc/self/pagemap would
  // give until the disk is full.
  for (const char* pseudo : {"/proc/self/status", "/proc/self/pagemap"}) {
    const std::string target = at("dest/") + std::filesystem::path(pseudo).filename().string();
    EXPECT_EQ(copy_recursive(pseudo, target)->text, os_error_text(EFBIG)) << pseudo;
    EXPECT_FALSE(exists(target)) << pseudo;
  }
  // Nothing of the refused copies was left in the folder.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(at("dest")))
    left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"endless", "to-folder", "relative", "nowhere", "tree"}));
}

// A copy that breaks off (here: a file-size limit, as a full disk would, or
// the signal of that limit ending the process part-way, as a kill would)
// leaves nothing under the item's name, nor any part of it elsewhere: a
// half-copied file under the real name would pass for the whole one, and a
// hidden part left in the user's folder would stay there for good.
TEST_F(FileOperations, ACopyThatBreaksOffLeavesNothingBehind) {
  make_dir("dest");
  write_file(at("big.bin"), std::string(256 * 1024, 'b'));
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed part-way" : "a full disk");
    const pid_t child = ::fork();
    if (child == 0) {
      if (!killed) ::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{16 * 1024, 16 * 1024};
      if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
      const auto failure = copy_recursive(at("big.bin"), at("dest/big.bin"));
      ::_exit(failure && failure->text == os_error_text(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (killed)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not killed";
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "the copy did not fail as a full disk";
    EXPECT_TRUE(std::filesystem::is_empty(at("dest")));
    EXPECT_EQ(read_file(at("big.bin")).size(), 256u * 1024);
  }

  // Unlimited, the same copy is whole, under its name alone.
  EXPECT_FALSE(copy_recursive(at("big.bin"), at("dest/big.bin")).has_value());
  EXPECT_TRUE(read_file(at("dest/big.bin")) == read_file(at("big.bin")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("dest")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FileOperations, PathsHoldingNulAreRefusedNotCut) {
  make_dir("dest");
  write_file(at("a.txt"), "a");
  // Cut at the NUL, each of these would name a.txt or the folder.
  const std::string cut_file = at("a.txt") + std::string(1, '\0') + "/x";
  const std::string cut_dir = dir_.path() + std::string(1, '\0') + "/elsewhere";
  const std::string invalid = os_error_text(EINVAL);
  EXPECT_EQ(error_of(rename_path(cut_file, "b.txt")), invalid);
  EXPECT_EQ(error_of(make_folder(cut_dir, "New")), invalid);
  EXPECT_EQ(error_of(move_paths({cut_file}, at("dest"))), invalid);
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("dest") + std::string(1, '\0'))), "not-a-folder");
  EXPECT_EQ(copy_recursive(cut_file, at("copy"))->text, invalid);
  EXPECT_TRUE(trash_paths({cut_file}));
  EXPECT_EQ(read_file(at("a.txt")), "a");
  EXPECT_FALSE(exists(at("New")));
  EXPECT_FALSE(exists(at("copy")));
}

TEST_F(FileOperations, LatinOneNameIsTheOnlyFileTouched) {
  const std::string latin_bytes = "caf\xe9.txt";
  const std::string latin = platform::text_from_os_name(latin_bytes);  // what the page got
  const auto siblings_untouched = [&] {
    EXPECT_EQ(read_file(at("caf\u00e9.txt")), "utf-8");
    EXPECT_EQ(read_file(at("caf\uFFFD.txt")), "replacement");
  };
  write_file(at("caf\u00e9.txt"), "utf-8");
  write_file(at("caf\uFFFD.txt"), "replacement");
  make_dir("dest");

  write_file(at(latin_bytes), "latin-1");
  EXPECT_EQ(std::get<std::string>(rename_path(dir_ / latin, "renamed.txt")), at("renamed.txt"));
  EXPECT_EQ(read_file(at("renamed.txt")), "latin-1");
  siblings_untouched();

  write_file(at(latin_bytes), "latin-1");
  const auto moved = moved_or_fail(move_paths({dir_ / latin}, at("dest")));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].to, (dir_ / "dest/") + latin);
  EXPECT_EQ(read_file(at("dest/" + latin_bytes)), "latin-1");
  EXPECT_FALSE(exists(at(latin_bytes)));
  siblings_untouched();

  // A new name with the same stray byte lands under those very bytes.
  EXPECT_EQ(std::get<std::string>(make_folder(dir_.path(), latin)), dir_ / latin);
  EXPECT_TRUE(exists(at(latin_bytes)));
  siblings_untouched();
}

// The Trash follows XDG_DATA_HOME, which GLib reads once per process: each
// ctest test runs in a process of its own, so it is set before GLib looks.
class Trash : public FileOperations {
 protected:
  void SetUp() override {
    FileOperations::SetUp();
    ASSERT_TRUE(data_.made());
    env_.set("XDG_DATA_HOME", data_.path());
    if (std::string(g_get_user_data_dir()) != data_.path())
      GTEST_SKIP() << "this process read XDG_DATA_HOME before the test set it (run it alone)";
  }
  std::string trashed(const std::string& name) const { return data_ / ("Trash/files/" + name); }
  std::string record(const std::string& name) const {
    return data_ / ("Trash/info/" + name + ".trashinfo");
  }
  TempDir data_;
  testing::ScopedEnv env_;
};

TEST_F(Trash, ItemsLandInTheTrashWithTheirRecordAndShellItemsAreDropped) {
  write_file(at("old.txt"), "old");
  make_dir("folder");
  EXPECT_FALSE(
      trash_paths({"::{645FF040-5081-101B-9EC6-08002B30309D}", at("old.txt"), at("folder")}));
  EXPECT_FALSE(exists(at("old.txt")));
  EXPECT_EQ(read_file(trashed("old.txt")), "old");
  EXPECT_NE(read_file(record("old.txt")).find("Path="), std::string::npos);
  EXPECT_TRUE(exists(trashed("folder")));

  EXPECT_FALSE(trash_paths({"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"}));
  EXPECT_FALSE(trash_paths({}));

  const auto failure = trash_paths({at("missing")});
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->text.starts_with("Error during a `trash` operation: ")) << failure->text;
}

// The record of a trashed item: its name in the Trash, where it was
// (percent-encoded) and when it went.
struct TrashRecord {
  std::string name;
  std::string path;
  std::string date;
};

std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class TrashRecords : public Trash {
 protected:
  // Every record in the Trash; each must be whole.
  std::vector<TrashRecord> records() {
    std::vector<TrashRecord> out;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(data_ / "Trash/info", missing)) {
      const std::string file = entry.path().filename().string();
      const std::string text = read_file(entry.path().string());
      TrashRecord record{file.substr(0, file.size() - std::string(".trashinfo").size()), "", ""};
      EXPECT_TRUE(text.starts_with("[Trash Info]\n")) << text;
      for (std::string_view line : {std::string_view("Path="), std::string_view("DeletionDate=")}) {
        const size_t at = text.find("\n" + std::string(line));
        EXPECT_NE(at, std::string::npos) << file << ": " << text;
        if (at == std::string::npos) continue;
        const size_t start = at + 1 + line.size();
        const std::string value = text.substr(start, text.find('\n', start) - start);
        (line == "Path=" ? record.path : record.date) = value;
      }
      out.push_back(record);
    }
    return out;
  }
};

// The record names the item's absolute place, percent-encoded, and a local
// date and time; the item lies in the Trash under the record's name.
TEST_F(TrashRecords, TheRecordTellsWhereTheItemWasAndWhen) {
  make_dir("my folder");
  const std::string name = "\u00e5r 100% #1.txt";
  write_file(at("my folder/" + name), "x");
  EXPECT_FALSE(trash_paths({at("my folder/" + name)}));
  const auto found = records();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, std::string(dir_.path()) + "/my%20folder/%C3%A5r%20100%25%20%231.txt");
  EXPECT_EQ(unescaped(found[0].path), at("my folder/" + name));
  EXPECT_EQ(found[0].date.size(), std::string("2026-12-17T07:12:15").size()) << found[0].date;
  EXPECT_EQ(found[0].date[10], 'T') << found[0].date;
  EXPECT_EQ(read_file(trashed(found[0].name)), "x");
}

// Long names, where a record's name and its temporary file's would no longer
// fit: every item trashed has a whole record, under a name cut to fit.
TEST_F(TrashRecords, LongNamesGetWholeRecords) {
  const std::string cjk = "\u6f22";  // three bytes
  std::vector<std::string> names;
  for (size_t length : {239u, 240u, 243u, 245u, 246u, 250u, 255u})
    names.push_back(std::string(length - 4, 'n') + ".txt");
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty += cjk;
  names.push_back(eighty);
  for (const auto& name : names) {
    write_file(at(name), name);
    ASSERT_TRUE(exists(at(name))) << name.size();
    EXPECT_FALSE(trash_paths({at(name)})) << name.size();
    EXPECT_FALSE(exists(at(name))) << name.size();
  }
  std::vector<std::string> restored;
  for (const auto& record : records()) {
    EXPECT_EQ(read_file(trashed(record.name)),
              unescaped(record.path).substr(dir_.path().size() + 1));
    restored.push_back(unescaped(record.path));
  }
  std::sort(restored.begin(), restored.end());
  std::vector<std::string> expected;
  for (const auto& name : names) expected.push_back(at(name));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(restored, expected);
}

// ".." is resolved by the kernel, after a link, as every other command does:
// deep/lnk/.. is the folder that the link leads into, not deep.
TEST_F(TrashRecords, DotDotAfterALinkIsWhereTheLinkLeads) {
  make_dir("deep");
  make_dir("other");
  make_dir("other/sub");
  ASSERT_EQ(::symlink(at("other/sub").c_str(), at("deep/lnk").c_str()), 0);
  write_file(at("deep/target.txt"), "deep");
  write_file(at("other/target.txt"), "other");
  EXPECT_FALSE(trash_paths({at("deep/lnk/../target.txt")}));
  EXPECT_EQ(read_file(at("deep/target.txt")), "deep");
  EXPECT_FALSE(exists(at("other/target.txt")));
  const auto found = records();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(unescaped(found[0].path), at("other/target.txt"));
  // A path ending in ".." names no item to trash.
  const auto refused = trash_paths({at("deep/..")});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->text, "Error during a `trash` operation: " + os_error_text(EINVAL));
  EXPECT_TRUE(exists(at("deep")));
}

// A second item of the same name gets a name of its own in the Trash.
TEST_F(TrashRecords, TheSameNameTwiceKeepsBoth) {
  write_file(at("a.txt"), "first");
  EXPECT_FALSE(trash_paths({at("a.txt")}));
  write_file(at("a.txt"), "second");
  EXPECT_FALSE(trash_paths({at("a.txt")}));
  const auto found = records();
  ASSERT_EQ(found.size(), 2u);
  std::vector<std::string> contents;
  for (const auto& record : found) {
    EXPECT_EQ(unescaped(record.path), at("a.txt"));
    contents.push_back(read_file(trashed(record.name)));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Trash, LatinOneNameIsTheOnlyFileTrashed) {
  const std::string latin_bytes = "caf\xe9.txt";
  write_file(at(latin_bytes), "latin-1");
  write_file(at("caf\u00e9.txt"), "utf-8");
  write_file(at("caf\uFFFD.txt"), "replacement");
  EXPECT_FALSE(trash_paths({dir_ / platform::text_from_os_name(latin_bytes)}));
  EXPECT_FALSE(exists(at(latin_bytes)));
  EXPECT_EQ(read_file(trashed(latin_bytes)), "latin-1");
  EXPECT_EQ(read_file(at("caf\u00e9.txt")), "utf-8");
  EXPECT_EQ(read_file(at("caf\uFFFD.txt")), "replacement");
}

}  // namespace
}  // namespace corvastel::files
