// Renaming, new folders, moves, copies and the Trash, on real folders.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/item_operations.h"
#include "files/os_error.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::exists;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The caller's error, or "" on success.
template <class T>
std::string error_of(const Outcome<T>& outcome) {
  const auto* failure = std::get_if<Failure>(&outcome);
  return failure ? failure->text : "";
}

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

class FileOperations : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.made()); }
  std::string at(const std::string& name) const { return dir_ / name; }
  void make_dir(const std::string& name) { ASSERT_EQ(::mkdir(at(name).c_str(), 0755), 0) << name; }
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

TEST_F(FileOperations, MoveNeedsAnExistingFolder) {
  write_file(at("a.txt"));
  write_file(at("file"));
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("file"))), "not-a-folder");
  EXPECT_EQ(error_of(move_paths({at("a.txt")}, at("missing"))), "not-a-folder");
  EXPECT_TRUE(exists(at("a.txt")));
}

TEST_F(FileOperations, MoveOntoAnotherDeviceCopies) {
  struct stat here {
  }, shm{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.path().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev)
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

TEST_F(FileOperations, CopyEndsOnLinkCyclesAndNeverCopiesIntoItself) {
  make_dir("src");
  make_dir("src/sub");
  write_file(at("src/sub/deep.txt"), "deep");
  write_file(at("src/.hidden"), "hidden");
  ASSERT_EQ(::symlink(at("src").c_str(), at("src/sub/loop").c_str()), 0);

  EXPECT_FALSE(copy_recursive(at("src"), at("copy")).has_value());
  EXPECT_EQ(read_file(at("copy/sub/deep.txt")), "deep");
  EXPECT_EQ(read_file(at("copy/.hidden")), "hidden");
  EXPECT_FALSE(exists(at("copy/sub/loop/sub")));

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
