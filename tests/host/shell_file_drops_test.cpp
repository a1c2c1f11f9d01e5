// Files dragged onto a window from another program, under X: the other
// program is this test binary started again as a drag source, the pointer is
// driven with xdotool, and the window reports enter, over and drop with the
// paths and positions in physical pixels.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/file_drops.h"
#include "platform/runtime/app.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/test_app.h"
#include "support/window_under_x.h"

namespace corvastel {
namespace {

using corvastel_test::ChildProcess;
using platform::FileDropKind;

// Drags files between two processes on an X display and checks what the window's drop callback
// receives. The test binary plays both sides: OffersFilesToADrop skips unless this variable is
// set, and drag_source in the FileDrops fixture sets it and starts the binary again with a filter
// for that one test. The child prints a ready line once its window is mapped, and drag_source
// waits for it before a test moves the pointer. Events arrive through the main loop, so the waits
// pump it.
constexpr const char* kFilesVariable = "CORVASTEL_TEST_DRAG_FILES";

// The other program: a window at (700, 100) whose contents drag the files
// named (one address a line) in the environment.
TEST(FileDropSource, OffersFilesToADrop) {
  const char* listed = std::getenv(kFilesVariable);
  if (!listed) GTEST_SKIP() << "only the drag source of FileDrops";
  std::string error;
  auto app = testing::build_test_app({}, &error);
  ASSERT_TRUE(app) << error;
  // Static because the drag-data-get handler below is a lambda without captures, connected as a
  // plain function pointer with null user data, so it can reach the addresses only through static
  // storage.
  static std::vector<std::string> uris;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) uris.push_back(line);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Without a frame the contents cover x 700 to 900 and y 100 to 300, so the tests' press at (800,
  // 200) lands in the middle.
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_move(GTK_WINDOW(window), 700, 100);
  gtk_widget_set_size_request(window, 200, 200);
  GtkTargetEntry entry{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(window, GDK_BUTTON1_MASK, &entry, 1, GDK_ACTION_COPY);
  g_signal_connect(
      window, "drag-data-get",
      G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint) {
        std::vector<gchar*> list;
        for (auto& uri : uris) list.push_back(uri.data());
        list.push_back(nullptr);
        gtk_selection_data_set_uris(data, list.data());
      }),
      nullptr);
  bool ended = false;
  g_signal_connect(window, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer flag) {
                     *static_cast<bool*>(flag) = true;
                   }),
                   &ended);
  gtk_widget_show_all(window);
  ASSERT_TRUE(testing::pump_until([&] { return gtk_widget_get_mapped(window); }));
  // drag_source looks for this very text. It is flushed because output that goes to a pipe is
  // buffered in blocks, and the parent would not see it while this process keeps running.
  std::printf("drag source ready\n");
  std::fflush(stdout);
  testing::pump_until([&] { return ended; });
  gtk_widget_destroy(window);
}

class FileDrops : public testing::WindowUnderX {
 protected:
  void before_shown() override {
    platform::take_file_drops(*window_,
                              [this](platform::FileDropEvent event) { events_.push_back(event); });
  }

  // Starts this binary again as the drag source of the addresses.
  std::optional<ChildProcess> drag_source(const std::string& uris) {
    testing::ScopedEnv env;
    env.set(kFilesVariable, uris);
    // The child inherits the variable set above, so that has to come first. The link is resolved
    // to the path of this running binary, and the filter keeps the child from running the other
    // tests.
    auto child = ChildProcess::start({std::filesystem::read_symlink("/proc/self/exe").string(),
                                      "--gtest_filter=FileDropSource.*"});
    if (!child) return std::nullopt;
    std::string output;
    testing::pump_until([&] {
      output += child->take_output();
      return output.find("drag source ready") != std::string::npos;
    });
    return child;
  }

  // Folds a run of one kind into a single entry, since the number of over events depends on how
  // the moves are delivered: enter, over, over, drop becomes enter, over, drop.
  std::vector<FileDropKind> kinds() const {
    std::vector<FileDropKind> out;
    for (const auto& event : events_) {
      if (out.empty() || out.back() != event.kind) out.push_back(event.kind);
    }
    return out;
  }

  std::vector<platform::FileDropEvent> events_;
};

TEST_F(FileDrops, FilesFromAnotherProgramAreReportedWithPathsAndPositions) {
  const std::string a = dir_ / "a b.txt";
  testing::write_file(a);
  // The space is percent-encoded in the address and must come back decoded in the path. The http
  // address names no local file, and the expected paths below leave it out.
  auto source = drag_source("file://" + dir_.path() + "/a%20b.txt\nhttp://example.invalid/x");
  ASSERT_TRUE(source);
  xdotool({"mousemove", "800", "200"});
  xdotool({"mousedown", "1"});
  for (int x = 790; x >= 150; x -= 40) xdotool({"mousemove", std::to_string(x), "160"});
  xdotool({"mousemove", "160", "150"});
  // Waits for the over event of the last move, at 160 less the window's left edge of 40, so that
  // the button is released only when the drop position is settled.
  ASSERT_TRUE(testing::pump_until([&] {
    return !events_.empty() && events_.back().kind == FileDropKind::over && events_.back().x == 120;
  }));
  xdotool({"mouseup", "1"});
  ASSERT_TRUE(testing::pump_until(
      [&] { return !events_.empty() && events_.back().kind == FileDropKind::drop; }));

  EXPECT_EQ(kinds(), (std::vector<FileDropKind>{FileDropKind::enter, FileDropKind::over,
                                                FileDropKind::drop}));
  EXPECT_EQ(events_.front().paths, std::vector<std::string>{a});
  const auto& drop = events_.back();
  EXPECT_EQ(drop.paths, std::vector<std::string>{a});
  EXPECT_EQ(drop.x, 160 - 40);
  EXPECT_EQ(drop.y, 150 - 50);
  // The other program hears that the drop was taken, and ends.
  bool ended = false;
  // The wait of zero only polls, so the main loop keeps running while the other program finishes
  // its drag. Once an exit has been reported, ended stays true and the child is not asked again.
  testing::pump_until([&] {
    return ended = ended || source->wait_for_exit(std::chrono::milliseconds(0)).has_value();
  });
  EXPECT_TRUE(ended);
}

TEST_F(FileDrops, ADragThatPassesThroughEndsWithLeave) {
  testing::write_file(dir_ / "x.txt");
  auto source = drag_source("file://" + dir_.path() + "/x.txt");
  ASSERT_TRUE(source);
  xdotool({"mousemove", "800", "200"});
  xdotool({"mousedown", "1"});
  for (int x = 790; x >= 150; x -= 40) xdotool({"mousemove", std::to_string(x), "160"});
  ASSERT_TRUE(testing::pump_until(
      [&] { return !events_.empty() && events_.back().kind == FileDropKind::over; }));
  // Eleven moves along y 500 with the button still held. It is released only after leave has been
  // seen, so the release cannot count as a drop on the window.
  for (int x = 150; x <= 650; x += 50) xdotool({"mousemove", std::to_string(x), "500"});
  ASSERT_TRUE(testing::pump_until(
      [&] { return !events_.empty() && events_.back().kind == FileDropKind::leave; }));
  xdotool({"mouseup", "1"});
  EXPECT_EQ(kinds(), (std::vector<FileDropKind>{FileDropKind::enter, FileDropKind::over,
                                                FileDropKind::leave}));
}

}  // namespace
}  // namespace corvastel

namespace corvastel {
namespace {

// A window whose content takes drops itself, with handlers connected before
// the window takes file drops, as a web view does.
TEST_F(FileDrops, FilesFromOutsideGoToTheWindowNotToItsContent) {
  auto* made = app_->windows().build(
      {.label = "desk-1", .page = "/desk", .visible = false, .decorations = false});
  ASSERT_NE(made, nullptr);
  GtkWidget* content = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(made->gtk()), content);
  GtkTargetEntry entry{const_cast<gchar*>("text/uri-list"), 0, 0};
  // No default behaviour is asked of GTK, so the content answers a drag through its own
  // drag-motion handler, which accepts by setting a status and returning TRUE.
  gtk_drag_dest_set(content, static_cast<GtkDestDefaults>(0), &entry, 1, GDK_ACTION_COPY);
  int content_saw = 0;
  g_signal_connect(
      content, "drag-motion",
      G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer count) {
        ++*static_cast<int*>(count);
        gdk_drag_status(context, GDK_ACTION_COPY, time);
        return TRUE;
      }),
      &content_saw);
  std::vector<platform::FileDropEvent> events;
  made->set_position(500, 400);
  made->set_size(200, 200);
  platform::take_file_drops(*made, [&](platform::FileDropEvent event) { events.push_back(event); });
  made->show();
  ASSERT_TRUE(testing::pump_until([&] { return gtk_widget_get_mapped(content) != 0; }));

  testing::write_file(dir_ / "x.txt");
  auto source = drag_source("file://" + dir_.path() + "/x.txt");
  ASSERT_TRUE(source);
  xdotool({"mousemove", "800", "200"});
  xdotool({"mousedown", "1"});
  // Ten moves down x 600, from y 210 to 480. The window covers x 500 to 700 and y 400 to 600, so
  // the moves from y 420 on are over it and the release falls inside.
  for (int y = 210; y <= 500; y += 30) xdotool({"mousemove", "600", std::to_string(y)});
  xdotool({"mouseup", "1"});
  ASSERT_TRUE(testing::pump_until(
      [&] { return !events.empty() && events.back().kind == FileDropKind::drop; }));
  EXPECT_EQ(events.back().paths, std::vector<std::string>{dir_ / "x.txt"});
  EXPECT_EQ(content_saw, 0);
}

}  // namespace
}  // namespace corvastel
