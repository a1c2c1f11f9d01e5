// File operations on a real exFAT file system mounted through FUSE, as a USB
// stick is: the kernel refuses its no-replace rename, it keeps no hard links,
// it ignores letter case and gives each spelling of a name its own inode
// number. Needs root and a loop device; skipped where it cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/item_operations.h"
#include "files/os_error.h"
#include "files/rename_no_replace.h"
#include "files/transfer.h"
#include "support/exfat_mount.h"
#include "support/failure_text.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::exists;
using testing::read_file;
using testing::write_file;

class OnExfat : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!stick_.made()) GTEST_SKIP() << "no exFAT file system here: " << stick_.reason();
  }
  std::string at(const std::string& name) const { return stick_ / name; }
  testing::ExfatMount stick_;
};

TEST_F(OnExfat, RenamesAndMovesStillNeverReplace) {
  write_file(at("a.txt"), "a");
  write_file(at("b.txt"), "b");
  ASSERT_TRUE(std::filesystem::create_directory(at("dir")));
  ASSERT_TRUE(std::filesystem::create_directory(at("dest")));
  ASSERT_TRUE(std::filesystem::create_directory(at("taken")));

  EXPECT_EQ(std::get<std::string>(rename_path(at("a.txt"), "c.txt")), at("c.txt"));
  EXPECT_EQ(read_file(at("c.txt")), "a");
  EXPECT_EQ(std::get<std::string>(rename_path(at("dir"), "folder")), at("folder"));
  EXPECT_TRUE(std::filesystem::is_directory(at("folder")));

  // The fallback's own refusals: a taken name stays as it was.
  EXPECT_EQ(rename_no_replace(at("c.txt"), at("b.txt")), EEXIST);
  EXPECT_EQ(rename_no_replace(at("folder"), at("taken")), EEXIST);
  EXPECT_EQ(read_file(at("b.txt")), "b");
  EXPECT_EQ(read_file(at("c.txt")), "a");

  const auto moved = move_paths({at("c.txt"), at("folder")}, at("dest"));
  ASSERT_EQ(error_of(moved), "");
  const auto& records = std::get<std::vector<MovedItem>>(moved);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].to, at("dest/c.txt"));
  EXPECT_FALSE(records[0].copied);
  EXPECT_EQ(records[1].to, at("dest/folder"));
  EXPECT_EQ(read_file(at("dest/c.txt")), "a");
  EXPECT_FALSE(exists(at("c.txt")));
}

// A file copied from another file system (which keeps its copy nameless
// until whole elsewhere) arrives whole, under its name alone, and is never
// copied over an existing item.
TEST_F(OnExfat, ACopyFromElsewhereArrivesWholeAndNeverReplaces) {
  testing::TempDir elsewhere;
  const std::string source = elsewhere.path() + "/photo.jpg";
  write_file(source, std::string(100'000, 'p'));
  EXPECT_FALSE(copy_recursive(source, at("photo.jpg")).has_value());
  EXPECT_TRUE(read_file(at("photo.jpg")) == read_file(source));
  write_file(source, "other");
  EXPECT_EQ(copy_recursive(source, at("photo.jpg"))->text, os_error_text(EEXIST));
  EXPECT_EQ(read_file(at("photo.jpg")).size(), 100'000u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(stick_.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"photo.jpg"});
}

TEST_F(OnExfat, ANewLetterCaseIsARenameOfTheItemItself) {
  write_file(at("report.txt"), "report");
  ASSERT_TRUE(std::filesystem::create_directory(at("Folder")));
  EXPECT_EQ(std::get<std::string>(rename_path(at("report.txt"), "REPORT.txt")), at("REPORT.txt"));
  EXPECT_EQ(std::get<std::string>(rename_path(at("Folder"), "FOLDER")), at("FOLDER"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(stick_.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FOLDER", "REPORT.txt"}));
  // Another item under a name that differs only in letter case is taken.
  write_file(at("other.txt"), "other");
  EXPECT_EQ(error_of(rename_path(at("other.txt"), "report.TXT")), "exists");
  EXPECT_EQ(read_file(at("REPORT.txt")), "report");
}

}  // namespace
}  // namespace corvastel::files
