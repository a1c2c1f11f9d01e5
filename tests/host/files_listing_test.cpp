// Folder listings on real folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "app/dispatch/dispatch_command.h"
#include "files/list_dir.h"
#include "files/os_error.h"
#include "files/virtual_items.h"
#include "platform/desktop/trash.h"
#include "platform/os/os_name.h"
#include "support/capturing_responder.h"
#include "support/portal_tree.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace corvastel::files {
namespace {

using testing::TempDir;
using testing::write_file;

std::map<std::string, FolderEntry> by_name(const std::vector<FolderEntry>& entries) {
  std::map<std::string, FolderEntry> out;
  for (const auto& entry : entries) out[entry.name] = entry;
  return out;
}

// The entries of a listing that is expected to succeed.
std::vector<FolderEntry> listed(const std::string& folder, bool is_public) {
  auto outcome = list_dir(folder, is_public);
  if (const auto* failure = std::get_if<Failure>(&outcome)) {
    ADD_FAILURE() << folder << ": " << failure->text;
    return {};
  }
  return std::get<std::vector<FolderEntry>>(std::move(outcome));
}

void set_mtime(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(ListDir, OneRecordPerShownEntry) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  for (const char* name : {"desktop.ini", "Desktop.INI", "~$Budget.xlsx", ".hidden"})
    write_file(dir / name);
  write_file(dir / "~Budget.xlsx", "12345");
  write_file(dir / "Photo.JPG", "ab");
  write_file(dir / "Mail.LNK");
  ASSERT_EQ(::mkdir((dir / "Old.Projects").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((dir / "Old.Projects").c_str(), (dir / "link.to.folder").c_str()), 0);
  write_file(dir / "early.txt");
  set_mtime(dir / "early.txt", -86400, 0);
  write_file(dir / "epoch.txt");
  set_mtime(dir / "epoch.txt", 1, 500'000'000);

  const auto entries = by_name(listed(dir.path(), true));
  ASSERT_EQ(entries.size(), 7u);

  const auto& budget = entries.at("~Budget.xlsx");
  EXPECT_EQ(budget.path, dir / "~Budget.xlsx");
  EXPECT_EQ(budget.label, "~Budget.xlsx");  // extensions are shown here
  EXPECT_EQ(budget.ext, "xlsx");
  EXPECT_EQ(budget.size, 5u);
  EXPECT_FALSE(budget.is_dir);
  EXPECT_TRUE(budget.is_public);
  EXPECT_FALSE(budget.virt);

  EXPECT_EQ(entries.at("Photo.JPG").ext, "jpg");
  EXPECT_EQ(entries.at("Mail.LNK").label, "Mail");

  const auto& folder = entries.at("Old.Projects");
  EXPECT_TRUE(folder.is_dir);
  EXPECT_EQ(folder.label, "Old.Projects");
  EXPECT_EQ(folder.ext, "");
  EXPECT_EQ(folder.size, 0u);

  // A link to a folder is listed as a file, by the file rules.
  const auto& link = entries.at("link.to.folder");
  EXPECT_FALSE(link.is_dir);
  EXPECT_EQ(link.ext, "folder");

  EXPECT_EQ(entries.at("early.txt").modified, 0);
  EXPECT_EQ(entries.at("epoch.txt").modified, 1500);
}

TEST(ListDir, FolderPathIsKeptAsWrittenWithOneSeparator) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "a.txt");
  const auto with_slash = listed(dir.path() + "/", false);
  ASSERT_EQ(with_slash.size(), 1u);
  EXPECT_EQ(with_slash[0].path, dir / "a.txt");
  EXPECT_FALSE(with_slash[0].is_public);
}

TEST(ListDir, MissingFoldersListNothing) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "file");
  EXPECT_TRUE(listed("", false).empty());
  EXPECT_TRUE(listed(dir / "missing", false).empty());
  EXPECT_TRUE(listed(dir / "file", false).empty());
}

// What list_dir answers in a child process that has `spare` descriptors
// left below its limit: the error text, or the number of entries.
std::string listing_with_descriptors_left(const std::string& folder, int spare) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(2);
    std::vector<int> held;
    for (int fd; (fd = ::dup(ends[1])) >= 0;) held.push_back(fd);
    for (int i = 0; i < spare && !held.empty(); ++i) {
      ::close(held.back());
      held.pop_back();
    }
    const auto outcome = list_dir(folder, false);
    const std::string answer =
        std::holds_alternative<Failure>(outcome)
            ? std::get<Failure>(outcome).text
            : std::to_string(std::get<std::vector<FolderEntry>>(outcome).size()) + " entries";
    ::_exit(::write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())
                ? 0
                : 3);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return text;
}

// A folder that is there but cannot be read now (no descriptor left for the
// folder, or for its ".hidden" file) is a failure, never an empty or
// unfiltered list that would pass for its contents.
TEST(ListDir, AFolderThatCannotBeReadNowIsAFailure) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "a.txt");
  write_file(dir / "secret.txt");
  write_file(dir / ".hidden", "secret.txt\n");
  const std::string exhausted = os_error_text(EMFILE);
  EXPECT_EQ(listing_with_descriptors_left(dir.path(), 0), exhausted);
  EXPECT_EQ(listing_with_descriptors_left(dir.path(), 1), exhausted);
  EXPECT_EQ(listing_with_descriptors_left(dir.path(), 2), "1 entries");
  // A folder that is not there still lists nothing.
  EXPECT_EQ(listing_with_descriptors_left(dir / "missing", 1), "0 entries");
}

TEST(ListDir, NamesThatAreNotUtf8LeadBackToTheirOwnFile) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "caf\xe9.txt", "latin-1");
  write_file(dir / "caf\u00e9.txt", "utf-8");
  write_file(dir / "caf\uFFFD.txt", "replacement");

  const auto entries = listed(dir.path(), false);
  ASSERT_EQ(entries.size(), 3u);
  std::map<std::string, std::string> contents_by_label;
  for (const auto& entry : entries) {
    EXPECT_TRUE(platform::is_valid_utf8(entry.path));
    EXPECT_TRUE(platform::is_valid_utf8(entry.name));
    // The path a page gets back leads to the very file it names.
    contents_by_label[entry.label] +=
        testing::read_file(platform::os_name_from_text(entry.path)) + ";";
  }
  EXPECT_EQ(contents_by_label["caf\u00e9.txt"], "utf-8;");
  // Two files show the same label, each leading to its own contents.
  EXPECT_EQ(contents_by_label["caf\uFFFD.txt"].size(), std::string("latin-1;replacement;").size());
  EXPECT_NE(contents_by_label["caf\uFFFD.txt"].find("latin-1;"), std::string::npos);
  EXPECT_NE(contents_by_label["caf\uFFFD.txt"].find("replacement;"), std::string::npos);
}

// Entries hidden the way Linux file managers hide them: names listed in the
// folder's ".hidden" file, and backup files ending in "~".
TEST(ListDir, EntriesHiddenTheLinuxWayAreNotListed) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / ".hidden", "secret.txt\nsecret folder\n\nnot here.txt\n");
  write_file(dir / "secret.txt");
  ASSERT_EQ(::mkdir((dir / "secret folder").c_str(), 0755), 0);
  write_file(dir / "notes.txt~");
  write_file(dir / "shown~.txt");
  write_file(dir / "secret.txt.bak");
  const auto entries = by_name(listed(dir.path(), false));
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"secret.txt.bak", "shown~.txt"}));
}

// A launcher shows its own name, in the user's language where it has one,
// as the desktop's file managers show it; a folder's time is its own.
TEST(ListDir, LaunchersShowTheirNameAndFoldersTheirTime) {
  TempDir dir;
  ASSERT_TRUE(dir.made());
  write_file(dir / "browser.desktop",
             "[Desktop Entry]\nType=Application\nName=Web Browser\nName[sv]=Webbl\u00e4sare\n"
             "Exec=true\n");
  write_file(dir / "broken.desktop", "no entry here");
  write_file(dir / "nameless.desktop", "[Desktop Entry]\nType=Link\nURL=file:///\n");
  ASSERT_EQ(::mkdir((dir / "Photos").c_str(), 0755), 0);
  set_mtime(dir / "Photos", 1, 500'000'000);

  testing::ScopedEnv env;
  env.set("LC_ALL", std::nullopt);
  env.set("LC_MESSAGES", std::nullopt);
  const struct {
    const char* language;
    const char* label;
  } cases[] = {{"sv", "Webbl\u00e4sare"}, {"en", "Web Browser"}, {"de:sv", "Webbl\u00e4sare"}};
  for (const auto& c : cases) {
    env.set("LANGUAGE", c.language);
    env.set("LANG", "sv_SE.UTF-8");
    const auto entries = by_name(listed(dir.path(), false));
    EXPECT_EQ(entries.at("browser.desktop").label, c.label) << c.language;
    EXPECT_EQ(entries.at("browser.desktop").name, "browser.desktop");
    EXPECT_EQ(entries.at("browser.desktop").ext, "desktop");
    EXPECT_EQ(entries.at("broken.desktop").label, "broken.desktop");
    EXPECT_EQ(entries.at("nameless.desktop").label, "nameless.desktop");
    EXPECT_EQ(entries.at("Photos").modified, 1500);
  }
}

TEST(VirtualItems, TheTrashAloneIsShownByDefault) {
  const auto items = virtual_desktop_items();
  ASSERT_EQ(items.size(), 1u);
  const auto& trash = items[0];
  EXPECT_EQ(trash.path, "::{645FF040-5081-101B-9EC6-08002B30309D}");
  EXPECT_FALSE(trash.name.empty());
  EXPECT_EQ(trash.label, trash.name);
  EXPECT_TRUE(trash.is_dir);
  EXPECT_TRUE(trash.virt);
  EXPECT_FALSE(trash.is_public);
  EXPECT_EQ(trash.ext, "");
  EXPECT_EQ(trash.size, 0u);
  EXPECT_EQ(trash.modified, 0);
}

TEST(VirtualItems, TheTrashIsNamedInTheUserLanguageWhenGioNamesNone) {
  if (const auto name = platform::trash_display_name())
    GTEST_SKIP() << "the desktop's file services name the Trash: " << *name;
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {{"sv_SE.UTF-8", "Papperskorgen"},
               {"sv_FI.UTF-8", "Papperskorgen"},
               {"C", "Trash"},
               {"de_DE.UTF-8", "Trash"}};
  for (const auto& c : cases) {
    testing::ScopedEnv env;
    env.set("LANGUAGE", std::nullopt);
    env.set("LC_ALL", c.locale);
    const auto items = virtual_desktop_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, c.name) << c.locale;
  }
}

TEST(ListFolderCommand, ListsFoldersAndLinksToThemAndNothingElse) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no application without a display: " << error;
  TempDir dir;
  ASSERT_TRUE(dir.made());
  ASSERT_EQ(::mkdir((dir / "empty").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "full").c_str(), 0755), 0);
  write_file(dir / "full/inside.txt");
  write_file(dir / "file.txt");
  ASSERT_EQ(::symlink((dir / "full").c_str(), (dir / "link").c_str()), 0);

  const auto list = [&](const std::string& path) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    corvastel::app::dispatch::dispatch_command(
        *app, {"list_folder", {platform::Json{{"path", path}}, {}}, "desk-0", responder});
    return responder;
  };
  for (const auto& path : {dir / "file.txt", dir / "missing", std::string()})
    EXPECT_EQ(list(path)->error(), "not-a-folder") << path;
  EXPECT_EQ(list(dir / "empty")->value(), platform::OrderedJson::array());
  const auto through_link = list(dir / "link")->value();
  ASSERT_EQ(through_link.size(), 1u);
  EXPECT_EQ(through_link[0]["path"], dir / "link/inside.txt");
  EXPECT_EQ(through_link[0]["public"], false);
}

// A portal never lists anything outside its root: its folder and its root
// are both resolved by the kernel (links followed, ".." taken from where a
// link leads) before one is compared with the other.
TEST(ListFolderCommand, APortalFolderOutsideItsRootIsNeverListed) {
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no application without a display: " << error;
  TempDir dir;
  ASSERT_TRUE(dir.made());
  ASSERT_TRUE(testing::make_portal_tree(dir));
  write_file(dir / "root/sub/inside.txt");
  ASSERT_EQ(::symlink((dir / "root").c_str(), (dir / "root-link").c_str()), 0);
  // ".." after a link climbs from where the link leads: here, out of root.
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "root/sub/deep").c_str()), 0);
  // A link to nothing leads wherever it points once that is made.
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "root/dangling").c_str()), 0);

  // An empty root stands for none given.
  const auto list = [&](const std::string& path, const std::string& root) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    platform::Json args{{"path", path}};
    if (!root.empty()) args["root"] = root;
    corvastel::app::dispatch::dispatch_command(*app,
                                               {"list_folder", {args, {}}, "desk-0", responder});
    return responder;
  };
  const struct {
    std::string path;
    std::string root;
    std::optional<std::string> error;
  } cases[] = {
      {dir / "root/../outside", dir / "root", "outside-root"},
      {dir / "root/sub/../../outside", dir / "root", "outside-root"},
      {dir / "root/leads-out", dir / "root", "outside-root"},
      {dir / "root/sub/deep/../outside", dir / "root", "outside-root"},
      {dir / "root/sub", dir / "missing", "outside-root"},
      // A folder not made yet is compared where it will be: one in the
      // root is simply not a folder yet, and so is a root not made yet.
      {dir / "root/new/deeper", dir / "root", "not-a-folder"},
      {dir / "missing", dir / "missing", "not-a-folder"},
      {dir / "missing/sub", dir / "missing", "not-a-folder"},
      {dir / "root/new/../../outside", dir / "root", "outside-root"},
      {dir / "root-link/new", dir / "root", "not-a-folder"},
      {dir / "root/dangling/x", dir / "root", "outside-root"},
      {dir / "root/sub", dir / "root", std::nullopt},
      {dir / "root/sub/..", dir / "root", std::nullopt},
      {dir / "root", dir / "root", std::nullopt},
      {dir / "root-link/sub", dir / "root", std::nullopt},
      {dir / "root/sub", dir / "root-link", std::nullopt},
      // Without the root, a folder written with ".." is refused as it
      // stands; others are listed.
      {dir / "root/../outside", "", "outside-root"},
      {dir / "root/sub/..", "", "outside-root"},
      {dir / "root/sub", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto answer = list(c.path, c.root);
    EXPECT_EQ(answer->error(), c.error) << c.path << " in " << c.root;
    if (answer->error()) continue;
    for (const auto& entry : answer->value())
      EXPECT_NE(entry["name"], "secret.txt") << c.path << " in " << c.root;
  }
}

TEST(FolderEntryJson, KeysInDeclaredOrder) {
  FolderEntry entry{"/d/a.txt", "a", "a.txt", "txt", false, 3, 1500, false, true};
  EXPECT_EQ(platform::dump_json(to_json(entry)),
            R"({"path":"/d/a.txt","label":"a","name":"a.txt","ext":"txt","is_dir":false,)"
            R"("size":3,"modified":1500,"virt":false,"public":true})");
}

}  // namespace
}  // namespace corvastel::files
