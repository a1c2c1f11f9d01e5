// A launcher's rename: the name it shows changes in its file, written in
// one step, every other line and its permissions kept; on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/item_name.h"
#include "files/launcher_name.h"
#include "files/os_error.h"
#include "platform/desktop/desktop_entry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// The list runs from the most specific key to the least, and the order matters: a key found
// earlier hides the later ones. With Name[de_DE.UTF-8] and Name[de_DE] both in a file, the first
// is shown. The closing "C" stands for the plain Name.
const std::vector<std::string> kGerman = {"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"};
const std::vector<std::string> kPlain = {"C"};

// One edit of a launcher's text held in memory: `before` given `name` under `languages` must equal
// `after` byte for byte, so line endings and a missing last newline count too.
struct EditCase {
  const char* what;
  std::vector<std::string> languages;
  std::string before;
  std::string name;
  std::string after;
};

// Works on strings alone, without touching a file. The key written carries no encoding: for
// kGerman it is Name[de_DE], put right under Name when absent. An existing Name[de_DE.UTF-8] is
// looked up before it and would go on showing the old name, so it gets the new value as well.
TEST(LauncherName, SetsTheKeyOfTheUsersLanguageAndKeepsEveryOtherLine) {
  const std::vector<EditCase> cases = {
      {"a new key for the language goes under Name; a translation looked up later stays", kGerman,
       "#!/usr/bin/env xdg-open\n[Desktop Entry]\nType=Application\nName=Editor\n"
       "Name[de]=Bearbeiter\nExec=edit %F\n",
       "Notizen",
       "#!/usr/bin/env xdg-open\n[Desktop Entry]\nType=Application\nName=Editor\n"
       "Name[de_DE]=Notizen\nName[de]=Bearbeiter\nExec=edit %F\n"},
      {"the language's own key is set in its place, spaces around = or not", kGerman,
       "[Desktop Entry]\nName=Editor\nName[de_DE] = Alt\nExec=edit\n", "Neu",
       "[Desktop Entry]\nName=Editor\nName[de_DE]=Neu\nExec=edit\n"},
      {"a key of the language with its encoding, looked up first, is set too", kGerman,
       "[Desktop Entry]\nName=Editor\nName[de_DE.UTF-8]=Alt\n", "Neu",
       "[Desktop Entry]\nName=Editor\nName[de_DE]=Neu\nName[de_DE.UTF-8]=Neu\n"},
      {"without a language the plain Name; actions' names, comments, CRLF and a missing "
       "last newline stay",
       kPlain,
       "# made by hand\r\n[Desktop Entry]\r\nName=Old\r\nExec=x\r\n\r\n"
       "[Desktop Action new]\r\nName=New window\r\nExec=x --new",
       "Fresh",
       "# made by hand\r\n[Desktop Entry]\r\nName=Fresh\r\nExec=x\r\n\r\n"
       "[Desktop Action new]\r\nName=New window\r\nExec=x --new"},
      {"a launcher without Name gets the key under its group's header", kPlain,
       "[Desktop Entry]\nExec=x\n", "Named", "[Desktop Entry]\nName=Named\nExec=x\n"},
      {"a backslash is written escaped", kPlain, "[Desktop Entry]\nName=a\n", "C:\\tmp",
       "[Desktop Entry]\nName=C:\\\\tmp\n"},
  };
  for (const auto& c : cases) {
    const auto after = with_launcher_name(c.before, c.name, c.languages);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(after.has_value()) << c.what;
    EXPECT_EQ(*after, c.after) << c.what;
  }
  // A Name line before the first header or in another group does not make a launcher: without a
  // [Desktop Entry] group there is no result.
  EXPECT_FALSE(with_launcher_name("Name=x\n[Other]\nName=y\n", "z", kPlain).has_value());
}

// A launcher in a fresh folder, in a known language.
class LauncherFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    // Fixes the lookup order whatever the machine's own language is. kText has no sv_SE key, so
    // the launcher first shows the German name, while a rename must write Name[sv_SE].
    env_.set("LANGUAGE", "sv_SE:de");
    write_file(path_, kText);
    // An unusual mode, so that a file rewritten with default permissions would be noticed.
    ASSERT_EQ(::chmod(path_.c_str(), 0754), 0);
  }

  static constexpr const char* kText =
      "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nExec=edit\n";
  // Must stay declared before path_, whose initializer uses it; members are initialized in the
  // order they are declared.
  TempDir dir_;
  ScopedEnv env_;
  std::string path_ = dir_ / "editor.desktop";
};

// Reads the name back from the disk through the desktop entry parser. A file that yields no name
// gives an empty string.
std::string shown_name(const std::string& path) {
  return platform::desktop_entry_name(read_file(path)).value_or("");
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Turns either outcome into one string; the prefix keeps a failure from matching an expected path.
std::string outcome_text(const Outcome<std::string>& outcome) {
  if (const auto* failure = std::get_if<Failure>(&outcome)) return "failure: " + failure->text;
  return std::get<std::string>(outcome);
}

TEST_F(LauncherFile, ShowsTheNewNameAndKeepsItsFileAndPermissions) {
  EXPECT_EQ(shown_name(path_), "Bearbeiter");
  // The spaces around the name are dropped before it is written, and the answer is the launcher's
  // path, which a rename of this kind leaves unchanged.
  EXPECT_EQ(outcome_text(set_launcher_name(path_, "  Skrivare ")), path_);
  EXPECT_EQ(shown_name(path_), "Skrivare");
  EXPECT_EQ(read_file(path_),
            "[Desktop Entry]\nType=Application\nName=Editor\nName[sv_SE]=Skrivare\n"
            "Name[de]=Bearbeiter\nExec=edit\n");
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(info.st_mode & 07777, 0754u);
  // Nothing used while writing may remain beside the launcher.
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"editor.desktop"});

  // Undo sets the old name again, and the launcher shows it.
  EXPECT_EQ(outcome_text(set_launcher_name(path_, "Bearbeiter")), path_);
  EXPECT_EQ(shown_name(path_), "Bearbeiter");
}

TEST_F(LauncherFile, ALinkedLauncherIsWrittenWhereItLeadsAndStaysALink) {
  const std::string link = dir_ / "link.desktop";
  ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
  // The answer is the path that was passed in, not the one the link leads to.
  EXPECT_EQ(outcome_text(set_launcher_name(link, "Skrivare")), link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(shown_name(path_), "Skrivare");
}

TEST_F(LauncherFile, RefusedNamesAndFilesLeaveEverythingAsItWas) {
  write_file(dir_ / "plain.desktop", "no launcher here\n");
  std::filesystem::create_directory(dir_ / "folder.desktop");
  // Names fail when blank after trimming or when they hold a control character, such as a newline
  // or U+0090. Paths fail when the text has no launcher group, for a folder, for a missing file,
  // and when not absolute, even though a file named editor.desktop is in the test's folder.
  const struct {
    std::string path;
    std::string name;
    std::string failure;
  } cases[] = {
      {path_, "   ", std::string(kInvalidName)},
      {path_, "two\nlines", std::string(kInvalidName)},
      {path_, "bell\u0090", std::string(kInvalidName)},
      {dir_ / "plain.desktop", "x", os_error_text(EINVAL)},
      {dir_ / "folder.desktop", "x", os_error_text(EINVAL)},
      {dir_ / "gone.desktop", "x", os_error_text(ENOENT)},
      {"editor.desktop", "x", os_error_text(EINVAL)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome_text(set_launcher_name(c.path, c.name)), "failure: " + c.failure)
        << c.path << " " << c.name;
  }
  // Checked after all the cases, so one refusal that wrote, removed or left behind a file is
  // enough to fail here or below.
  EXPECT_EQ(read_file(path_), kText);
  EXPECT_EQ(read_file(dir_ / "plain.desktop"), "no launcher here\n");
  EXPECT_EQ(names_in(dir_.path()),
            (std::vector<std::string>{"editor.desktop", "folder.desktop", "plain.desktop"}));
}

}  // namespace
}  // namespace corvastel::files
