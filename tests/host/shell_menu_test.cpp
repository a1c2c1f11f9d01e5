// The host's context menu on a real window under X, driven with xdotool: it
// opens at the clicked point, a dismissal answers null, a choice answers its
// verb after running it, and "rename" is answered without running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/desktop/clipboard.h"
#include "platform/runtime/app.h"
#include "shell/desk_windows.h"
#include "shell/shell_commands.h"
#include "support/capturing_responder.h"
#include "support/scoped_env.h"
#include "support/test_app.h"
#include "support/window_manager.h"
#include "support/window_under_x.h"

namespace corvastel {
namespace {

using testing::CapturingResponder;

// The shown popup menu of this process, or null.
GtkWidget* shown_menu() {
  // GTK puts a menu inside a popup toplevel of its own, so the search goes through the toplevels
  // and takes the child of a mapped popup. A closed menu may still exist unmapped, hence the
  // mapped test. If two menus were up, the last in the list would be returned.
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* at = toplevels; at; at = at->next) {
    auto* window = GTK_WINDOW(at->data);
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (gtk_window_get_window_type(window) == GTK_WINDOW_POPUP &&
        gtk_widget_get_mapped(GTK_WIDGET(window)) && child && GTK_IS_MENU(child))
      found = child;
  }
  // Only the list belongs to the caller; the windows in it do not.
  g_list_free(toplevels);
  return found;
}

GtkWidget* item_with_id(GtkWidget* menu, const std::string& id) {
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* at = children; at; at = at->next) {
    // The id is attached to the item as object data. An item without one gives null, which must
    // not be compared with a std::string.
    const auto* own =
        static_cast<const char*>(g_object_get_data(G_OBJECT(at->data), "corvastel-id"));
    if (own && id == own) found = GTK_WIDGET(at->data);
  }
  g_list_free(children);
  return found;
}

// A folder nothing can be made in while this lives. Root passes over modes,
// so for root the folder is made immutable instead; absent where the file
// system has no such flag.
class ReadOnlyFolder {
 public:
  // Returns null when the folder could not be locked, which the test takes as a reason to skip.
  // Otherwise the object holds the lock until it is destroyed; an fd of -1 records that the mode
  // was changed and not the flag.
  static std::unique_ptr<ReadOnlyFolder> lock(const std::string& path) {
    if (::geteuid() != 0) {
      if (::chmod(path.c_str(), 0555) != 0) return nullptr;
      return std::unique_ptr<ReadOnlyFolder>(new ReadOnlyFolder(path, -1));
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int flags = 0;
    // Reads the flags and adds one, so the folder's other flags survive. The || keeps anything
    // from being written when the read failed.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::unique_ptr<ReadOnlyFolder>(new ReadOnlyFolder(path, fd));
  }
  // Undoes whichever change lock made. This has to happen before the test's folder is cleared
  // away, since entries cannot be removed from a locked folder; a local of the test body is
  // destroyed before the fixture is.
  ~ReadOnlyFolder() {
    if (fd_ < 0) {
      ::chmod(path_.c_str(), 0755);
      return;
    }
    int flags = 0;
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd_);
  }
  // A copy would undo the lock early and close the descriptor twice.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  ReadOnlyFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Under a window manager, as users run the menus.
class ShellMenu : public testing::WindowUnderX {
 protected:
  void before_built() override { manager_ = std::make_unique<testing::WindowManager>(); }

  std::shared_ptr<CapturingResponder> open_menu(std::vector<std::string> paths,
                                                std::optional<std::string> background, double x,
                                                double y) {
    // The responder is handed back without waiting, so a test can act on the menu while the answer
    // is still pending.
    auto responder = std::make_shared<CapturingResponder>();
    shell::shell_menu(*app_, *window_, std::move(paths), std::move(background), x, y, false,
                      responder);
    return responder;
  }

  std::unique_ptr<testing::WindowManager> manager_;

  // Clicks the item with the id in the shown menu.
  void choose(const std::string& id) {
    // Works through the real pointer, so the menu has to be up and its item found first. A failed
    // ASSERT here ends only this method, not the calling test.
    GtkWidget* menu = nullptr;
    ASSERT_TRUE(testing::pump_until([&] { return (menu = shown_menu()) != nullptr; }));
    GtkWidget* item = item_with_id(menu, id);
    ASSERT_NE(item, nullptr) << id;
    int x = 0, y = 0;
    // A menu item shares its parent's GdkWindow, and its allocation is relative to that window.
    // The click goes to the middle: an origin of 100, a box.x of 2 and a width of 160 give 100 + 2
    // + 80 = 182.
    gdk_window_get_origin(gtk_widget_get_window(item), &x, &y);
    GtkAllocation box;
    gtk_widget_get_allocation(item, &box);
    xdotool({"mousemove", std::to_string(x + box.x + box.width / 2),
             std::to_string(y + box.y + box.height / 2)});
    // The pointer must be seen over the item before the click counts.
    testing::pump_until([&] { return gtk_widget_get_state_flags(item) & GTK_STATE_FLAG_PRELIGHT; });
    xdotool({"click", "1"});
  }
};

TEST_F(ShellMenu, OpensAtTheClickedPointAndEscapeAnswersNull) {
  testing::write_file(dir_ / "a.txt");
  ASSERT_TRUE(manager_->runs());
  const auto origin = window_->inner_position();
  ASSERT_TRUE(origin);
  // The point is relative to the window's client area, and 20.4 rounds to 20, which the expected y
  // below uses.
  auto answer = open_menu({dir_ / "a.txt"}, std::nullopt, 30, 20.4);
  GtkWidget* menu = nullptr;
  ASSERT_TRUE(testing::pump_until([&] { return (menu = shown_menu()) != nullptr; }));
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(menu)), &x, &y);
  EXPECT_EQ(x, origin->first + 30);
  EXPECT_EQ(y, origin->second + 20);
  EXPECT_FALSE(answer->answered()) << "the answer waits for the menu";

  xdotool({"key", "Escape"});
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), nullptr);
  EXPECT_FALSE(answer->error());
}

TEST_F(ShellMenu, RenameIsAnsweredAndNotRun) {
  testing::write_file(dir_ / "keep.txt");
  auto answer = open_menu({dir_ / "keep.txt"}, std::nullopt, 5, 5);
  choose("rename");
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), "rename");
  EXPECT_TRUE(testing::exists(dir_ / "keep.txt"));
}

TEST_F(ShellMenu, AChosenCommandRunsBeforeItsVerbIsAnswered) {
  testing::write_file(dir_ / "cut me.txt");
  // missing.txt does not exist, so the menu covers only the other file and the clipboard names
  // that one alone.
  auto answer = open_menu({dir_ / "cut me.txt", dir_ / "missing.txt"}, std::nullopt, 5, 5);
  choose("cut");
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), "cut");
  // Two variables, because the callback may bring no text: read tells that it came, offered what
  // it brought.
  std::optional<std::string> offered;
  bool read = false;
  platform::request_clipboard("x-special/gnome-copied-files",
                              std::chrono::steady_clock::now() + std::chrono::seconds(10),
                              [&](std::optional<std::string> text) {
                                offered = std::move(text);
                                read = true;
                              });
  ASSERT_TRUE(testing::pump_until([&] { return read; }));
  // The text is the verb, a line break and then the file's address with the space percent-encoded.
  EXPECT_EQ(offered, "cut\nfile://" + dir_.path() + "/cut%20me.txt");
}

TEST_F(ShellMenu, NothingToShowAnswersNullAtOnce) {
  testing::write_file(dir_ / "file.txt");
  // In the second case the background is a real folder, yet no menu opens: paths that were given
  // but are all gone do not fall back to the background.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{dir_ / "missing.txt"}, std::nullopt},
      {{dir_ / "missing.txt"}, dir_.path()},
      {{"::{00000000-0000-0000-0000-000000000000}"}, std::nullopt},
      {{}, dir_ / "file.txt"},
      {{}, dir_ / "no folder"},
  };
  for (const auto& [paths, background] : cases) {
    auto answer = open_menu(paths, background, 1, 1);
    // Checked without pumping the loop, so the answer must have been given before open_menu
    // returned.
    ASSERT_TRUE(answer->answered()) << (paths.empty() ? *background : paths[0]);
    EXPECT_EQ(answer->value(), nullptr);
    EXPECT_EQ(shown_menu(), nullptr);
  }
}

TEST_F(ShellMenu, AFolderBackgroundOffersPaste) {
  auto answer = open_menu({}, dir_.path(), 5, 5);
  GtkWidget* menu = nullptr;
  ASSERT_TRUE(testing::pump_until([&] { return (menu = shown_menu()) != nullptr; }));
  EXPECT_NE(item_with_id(menu, "paste"), nullptr);
  EXPECT_NE(item_with_id(menu, "newfolder"), nullptr);
  EXPECT_NE(item_with_id(menu, "explore"), nullptr);
  EXPECT_NE(item_with_id(menu, "properties"), nullptr);
  // No paths were given, so the background menu opens, without the commands for selected items.
  EXPECT_EQ(item_with_id(menu, "cut"), nullptr);
  xdotool({"key", "Escape"});
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), nullptr);
}

TEST_F(ShellMenu, NewFolderMakesANumberedFolderNamedInTheMenusLanguage) {
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {{"C", "New folder"}, {"sv_SE.UTF-8", "Ny mapp"}};
  for (const auto& c : cases) {
    // Lives for one round of the loop, so each locale is in place while its menus open and its
    // folders are made.
    testing::ScopedEnv env;
    env.set("LC_ALL", c.locale);
    const std::string folder = dir_ / c.locale;
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string first = folder + "/" + c.name;
    // The plain name is used first and a number is added when it is taken, so the same command run
    // twice gives New folder and then New folder (2).
    for (const std::string& made : {first, first + " (2)"}) {
      auto answer = open_menu({}, folder, 5, 5);
      choose("newfolder");
      ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); })) << made;
      EXPECT_EQ(answer->value(), "newfolder");
      ASSERT_TRUE(is_folder(made)) << made;
      // What the first folder holds tells it was not made over.
      if (made == first) testing::write_file(first + "/inside.txt", "inside");
    }
    EXPECT_EQ(testing::read_file(first + "/inside.txt"), "inside");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator{}),
              2);
  }
}

TEST_F(ShellMenu, NewFolderInAFolderThatRefusesItAnswersAndMakesNothing) {
  const std::string folder = dir_ / "locked";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  testing::write_file(folder + "/kept.txt", "kept");
  // Locked only after kept.txt was written, as nothing can be added from here on. The object must
  // stay in scope until the checks below are done.
  const auto locked = ReadOnlyFolder::lock(folder);
  if (!locked) GTEST_SKIP() << "this file system cannot make a folder read-only to this user";
  auto answer = open_menu({}, folder, 5, 5);
  choose("newfolder");
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), "newfolder");
  // The refusal is not passed on as an error: the verb is answered just as after a success.
  EXPECT_FALSE(answer->error());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator{}),
            1);
  EXPECT_EQ(testing::read_file(folder + "/kept.txt"), "kept");
}

TEST_F(ShellMenu, AMonitorChangeEndsTheMenuWithNull) {
  testing::write_file(dir_ / "a.txt");
  app::register_app_state(app_->states());
  auto answer = open_menu({dir_ / "a.txt"}, std::nullopt, 5, 5);
  ASSERT_TRUE(testing::pump_until([&] { return shown_menu() != nullptr; }));
  // The monitors change: every desk window is made anew, the menu's owner
  // among them.
  shell::on_monitors_changed(*app_);
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), nullptr);
  EXPECT_TRUE(testing::pump_until([&] { return shown_menu() == nullptr; }));

  // Nothing of it is left: a menu of the new window opens and closes.
  window_ = app_->windows().get("desk-0");
  ASSERT_NE(window_, nullptr);
  // open_menu works on window_, which now points to the new desk-0 window. The next menu waits
  // until that window is mapped and its position is known.
  ASSERT_TRUE(testing::pump_until([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(window_->gtk())) && window_->inner_position();
  }));
  auto again = open_menu({dir_ / "a.txt"}, std::nullopt, 5, 5);
  ASSERT_TRUE(testing::pump_until([&] { return shown_menu() != nullptr; }));
  xdotool({"key", "Escape"});
  ASSERT_TRUE(testing::pump_until([&] { return again->answered(); }));
  EXPECT_EQ(again->value(), nullptr);
}

TEST_F(ShellMenu, ASecondMenuClosesTheFirstWhichAnswersNull) {
  testing::write_file(dir_ / "a.txt");
  auto first = open_menu({dir_ / "a.txt"}, std::nullopt, 5, 5);
  GtkWidget* first_menu = nullptr;
  ASSERT_TRUE(testing::pump_until([&] { return (first_menu = shown_menu()) != nullptr; }));
  // The test sends no key or click to the first menu, so its null answer comes from being
  // replaced.
  auto second = open_menu({}, dir_.path(), 50, 50);
  ASSERT_TRUE(testing::pump_until([&] { return first->answered(); }));
  EXPECT_EQ(first->value(), nullptr);
  EXPECT_FALSE(second->answered());
  GtkWidget* second_menu = nullptr;
  // first_menu is only compared and not read, as its widget may be gone by now. The comparison
  // keeps the wait from stopping at the first menu should it still be up.
  ASSERT_TRUE(testing::pump_until(
      [&] { return (second_menu = shown_menu()) != nullptr && second_menu != first_menu; }));
  EXPECT_NE(item_with_id(second_menu, "paste"), nullptr) << "the second menu is the one up";
  xdotool({"key", "Escape"});
  ASSERT_TRUE(testing::pump_until([&] { return second->answered(); }));
  EXPECT_EQ(second->value(), nullptr);
}

}  // namespace
}  // namespace corvastel
