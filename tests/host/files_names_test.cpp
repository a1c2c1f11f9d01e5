// The rules for item names, labels, extensions, times and free names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "files/entry_rules.h"
#include "files/item_name.h"
#include "files/path_text.h"
#include "files/transfer.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::TempDir;
using testing::write_file;

// Both functions get the name as written. Most rules judge the trimmed name: "notes. " is refused
// because it ends in a dot once its space is gone. Control characters are looked for before
// trimming, so "Budget.xlsx\t" is refused although its trimmed form is a fine name.
TEST(ItemName, RefusesWhatTheRulesRefuseAndTrimsWhiteSpace) {
  const struct {
    // A std::string, not a C string, so that the row with an embedded NUL keeps its three bytes.
    std::string name;
    bool valid;
    // Checked for refused names too: trimming takes white space off the ends and leaves the rest
    // as it is.
    std::string trimmed;
  } cases[] = {
      {"Budget.xlsx", true, "Budget.xlsx"},
      {"  Budget.xlsx  ", true, "Budget.xlsx"},
      // White space at the ends, yet a control character all the same.
      {"Budget.xlsx\t", false, "Budget.xlsx"},
      {"\u3000Budget.xlsx\u00A0", true, "Budget.xlsx"},
      {".config", true, ".config"},
      {"caf\u00e9", true, "caf\u00e9"},
      {"", false, ""},
      {"   ", false, ""},
      {".", false, "."},
      {"..", false, ".."},
      {" .. ", false, ".."},
      {"notes.", false, "notes."},
      {"notes. ", false, "notes."},
      {"what?", false, "what?"},
      {"a\tb", false, "a\tb"},
      {"a/b", false, "a/b"},
      {"a\\b", false, "a\\b"},
      {"a:b", false, "a:b"},
      {"a|b", false, "a|b"},
      {"a\"b", false, "a\"b"},
      {"a<b>", false, "a<b>"},
      {"a*", false, "a*"},
      {"a\x7f", false, "a\x7f"},
      {"a\u0085b", false, "a\u0085b"},  // a C1 control character
      {std::string("a\0b", 3), false, std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(valid_item_name(c.name), c.valid);
    EXPECT_EQ(trim_item_name(c.name), c.trimmed);
  }
}

// The split is at the last dot, and the dot stays with the extension, so stem plus extension gives
// back the name. A name that starts with a dot is kept whole, even ".config.old" with its second
// dot; otherwise a number would land inside it.
TEST(ItemName, SplitsStemAndExtensionForNumbering) {
  const struct {
    const char* name;
    const char* stem;
    const char* extension;
  } cases[] = {
      {"Report.pdf", "Report", ".pdf"},   {"archive.tar.gz", "archive.tar", ".gz"},
      {"New folder", "New folder", ""},   {".config", ".config", ""},
      {".config.old", ".config.old", ""}, {"plan.old", "plan", ".old"},
      {"notes.", "notes", "."},           {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [stem, extension] = split_stem_extension(c.name);
    EXPECT_EQ(stem, c.stem);
    EXPECT_EQ(extension, c.extension);
  }
}

// The desktop.ini rule ignores letter case but needs the whole name, and a lock file needs both
// characters of "~$". A byte that is not UTF-8 is no reason to skip an entry.
TEST(EntryRules, SkipsDesktopIniOfficeLocksAndHiddenNames) {
  const struct {
    std::string name;
    bool skipped;
  } cases[] = {
      {"desktop.ini", true},      {"Desktop.INI", true},  {"~$Budget.xlsx", true},
      {"~Budget.xlsx", false},    {".hidden", true},      {".lnk", true},
      {"desktop.ini.txt", false}, {"Budget.xlsx", false}, {"caf\xe9.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(skipped_entry_name(c.name), c.skipped) << c.name;
}

// The endings lnk, url and pif leave the label whatever the setting; other endings leave it only
// when extensions are hidden. The extension is lower-cased beyond ASCII too, and a stray byte
// shows as U+FFFD in both results. A leading dot starts no extension, so ".lnk" keeps its label.
TEST(EntryRules, LabelsAndExtensions) {
  const struct {
    std::string name;
    bool extensions_hidden;
    std::string label;
    std::string ext;
  } cases[] = {
      {"Mail.LNK", false, "Mail", "lnk"},
      {"Mail.lnk", true, "Mail", "lnk"},
      {"Site.url", false, "Site", "url"},
      {"Old.PIF", false, "Old", "pif"},
      {".lnk", false, ".lnk", ""},
      {".lnk", true, ".lnk", ""},
      {"a.txt.lnk", false, "a.txt", "lnk"},
      {"a.txt.lnk", true, "a.txt", "lnk"},
      {"report.pdf", true, "report", "pdf"},
      {"report.pdf", false, "report.pdf", "pdf"},
      {"Photo.JPG", false, "Photo.JPG", "jpg"},
      {"archive.tar.gz", true, "archive.tar", "gz"},
      {"notes.", true, "notes", ""},
      {".profile", true, ".profile", ""},
      {"README", true, "README", ""},
      {"\u00C5RSBOK.\u00C4\u00D6", false, "\u00C5RSBOK.\u00C4\u00D6", "\u00e4\u00f6"},
      {"caf\xe9.TXT", false, "caf\uFFFD.TXT", "txt"},
      {"x.\xe9", false, "x.\uFFFD", "\uFFFD"},
  };
  for (const auto& c : cases) {
    // Some names appear twice, once per setting, so the trace needs both to tell the rows apart.
    SCOPED_TRACE(c.name + (c.extensions_hidden ? " hidden" : " shown"));
    EXPECT_EQ(file_label(c.name, c.extensions_hidden), c.label);
    EXPECT_EQ(entry_extension(c.name), c.ext);
  }
}

TEST(EntryRules, MillisecondsSince1970AndZeroBefore) {
  EXPECT_EQ(unix_millis(1, 500'000'000), 1500);
  EXPECT_EQ(unix_millis(0, 1'000'000), 1);
  EXPECT_EQ(unix_millis(0, 0), 0);
  // One second before 1970 plus 999 ms is -1 ms, still before the epoch, so the answer is 0.
  EXPECT_EQ(unix_millis(-1, 999'000'000), 0);
  EXPECT_EQ(unix_millis(-86400, 0), 0);
  // Nanoseconds are cut, not rounded: 123,999,999 ns counts as 123 ms.
  EXPECT_EQ(unix_millis(1'700'000'000, 123'999'999), 1'700'000'000'123);
  // Some file systems keep any 64-bit time: one too late for milliseconds
  // is the latest time there is, never a wrapped-around one.
  constexpr int64_t latest = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(unix_millis(int64_t{1} << 62, 0), latest);
  EXPECT_EQ(unix_millis(latest, 999'999'999), latest);
  // Here the multiplication still fits and only the addition overflows: the product ends in
  // 775000, the limit in 775807, and 999 more goes past it. One second less, as in the next check,
  // fits exactly.
  EXPECT_EQ(unix_millis(latest / 1000, 999'999'999), latest);
  EXPECT_EQ(unix_millis(latest / 1000 - 1, 999'999'999), (latest / 1000 - 1) * 1000 + 999);
}

// Repeated separators, "." components and a trailing separator make no difference, but letter case
// and a leading separator do.
TEST(PathText, ComparesAndSplitsComponentByComponent) {
  EXPECT_TRUE(same_path("/tmp/a", "/tmp/a/"));
  EXPECT_TRUE(same_path("/tmp//a", "/tmp/./a"));
  EXPECT_FALSE(same_path("/tmp/a", "/tmp/A"));
  EXPECT_FALSE(same_path("/tmp/a", "tmp/a"));
  EXPECT_TRUE(path_within("/tmp/a/b", "/tmp/a"));
  EXPECT_TRUE(path_within("/tmp/a", "/tmp/a/"));
  // A shared text prefix is not enough: "ab" is another component than "a".
  EXPECT_FALSE(path_within("/tmp/ab", "/tmp/a"));
  EXPECT_EQ(parent_path("/tmp/a/b"), "/tmp/a");
  EXPECT_EQ(parent_path("/tmp/a/"), "/tmp");
  EXPECT_EQ(parent_path("/a"), "/");
  // An empty parent differs from none: "a" has "" as its parent, while "/" and "" have no parent
  // at all.
  EXPECT_EQ(parent_path("a"), "");
  EXPECT_EQ(parent_path("/"), std::nullopt);
  EXPECT_EQ(parent_path(""), std::nullopt);
  EXPECT_EQ(file_name("/tmp/a/"), "a");
  EXPECT_EQ(file_name("/tmp/.."), std::nullopt);
  EXPECT_EQ(file_name("/"), std::nullopt);
  EXPECT_EQ(join_path("/tmp/", "a"), "/tmp/a");
  EXPECT_EQ(join_path("/tmp", "a"), "/tmp/a");
}

// Numbering starts at 2 and takes the first free number, so "New folder" with its (2) taken gives
// (3). The number goes before the last extension only.
TEST(UniqueTargetPath, NumbersTakenNamesBeforeTheExtension) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  for (const char* taken : {"Report.pdf", "New folder", "New folder (2)", "plan.old", ".config",
                            "notes.", "archive.tar.gz"})
    write_file(dir / taken);
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Report.pdf", "Report (2).pdf"}, {"New folder", "New folder (3)"},
      {"plan.old", "plan (2).old"},     {".config", ".config (2)"},
      {"notes.", "notes (2)."},         {"archive.tar.gz", "archive.tar (2).gz"},
      {"free.txt", "free.txt"},
  };
  // Asking reserves nothing: Report.pdf gets number 2 here and again at the end of the test.
  for (const auto& c : cases)
    EXPECT_EQ(unique_target_path(dir.path(), c.name), dir / c.expected) << c.name;
  // A link that leads nowhere still holds its name.
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "link.txt").c_str()), 0);
  // A check that followed the link would find nothing there and hand out link.txt as free.
  EXPECT_EQ(unique_target_path(dir.path(), "link.txt"), dir / "link (2).txt");
  // A trailing separator on the folder changes nothing.
  EXPECT_EQ(unique_target_path(dir.path() + "/", "Report.pdf"), dir / "Report (2).pdf");
}

// The numbers end at 9999. After that the answer is the taken name itself, so a caller can't
// assume the path is free and must still refuse to replace what is there.
TEST(UniqueTargetPath, AnswersTheTakenNameWhenEveryNumberIsTaken) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "a");
  // The range must have no gap, since a missing number would be the answer instead.
  for (int i = 2; i <= 9999; ++i) write_file(dir / ("a (" + std::to_string(i) + ")"));
  EXPECT_EQ(unique_target_path(dir.path(), "a"), dir / "a");
}

}  // namespace
}  // namespace corvastel::files
