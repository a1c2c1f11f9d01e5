// Dragging files out of a desk window under X, driven with xdotool: another
// window that takes file drops receives the files, and the command answers
// once the drag is over.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/runtime/app.h"
#include "shell/desk_windows.h"
#include "shell/shell_commands.h"
#include "support/capturing_responder.h"
#include "support/test_app.h"
#include "support/window_under_x.h"

namespace corvastel {
namespace {

using testing::CapturingResponder;

// Another program's window that takes file drops and keeps the addresses.
struct DropTarget {
  // The member initializers run before the constructor's body, so the window exists by the time it
  // is set up there.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  std::vector<std::string> uris;
  GdkDragAction action{};

  DropTarget() {
    // Without decorations the window's content starts where the window is placed. It covers 700 to
    // 900 across and 100 to 300 down, so a drag that ends at 800, 200 drops in its middle.
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_move(GTK_WINDOW(window), 700, 100);
    gtk_widget_set_size_request(window, 200, 200);
    GtkTargetEntry entry{const_cast<gchar*>("text/uri-list"), 0, 0};
    // With all defaults on, GTK itself answers the motion, asks for the data at the drop and
    // finishes the drag, so only the data handler is left to write. Both copy and move are
    // accepted here, so the copy seen in the test is not forced by this side.
    gtk_drag_dest_set(window, GTK_DEST_DEFAULT_ALL, &entry, 1,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(window, "drag-data-received",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gint, gint,
                                    GtkSelectionData* data, guint, guint, gpointer self) {
                       auto* target = static_cast<DropTarget*>(self);
                       target->action = gdk_drag_context_get_selected_action(context);
                       // GTK returns a newly allocated, null-ended list, or null when the data
                       // holds no addresses. The loop and g_strfreev both cope with null.
                       gchar** list = gtk_selection_data_get_uris(data);
                       for (gchar** at = list; at && *at; ++at) target->uris.emplace_back(*at);
                       g_strfreev(list);
                     }),
                     this);
    gtk_widget_show_all(window);
  }
  // The handler holds a plain pointer to this object, so the window has to go with it. GTK keeps
  // its own reference to a toplevel window, which only an explicit destroy gives up.
  ~DropTarget() { gtk_widget_destroy(window); }
};

class NativeDrag : public testing::WindowUnderX {
 protected:
  void SetUp() override {
    WindowUnderX::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before any window is made.
    if (IsSkipped() || HasFatalFailure()) return;
    target_ = std::make_unique<DropTarget>();
    // A window that is not yet mapped cannot receive a drop, so the tests start only once it is on
    // the screen.
    ASSERT_TRUE(testing::pump_until([&] { return gtk_widget_get_mapped(target_->window) != 0; }));
  }

  std::shared_ptr<CapturingResponder> drag(std::vector<std::string> paths) {
    auto responder = std::make_shared<CapturingResponder>();
    shell::start_native_drag(*app_, *window_, std::move(paths), responder);
    return responder;
  }

  std::unique_ptr<DropTarget> target_;
};

TEST_F(NativeDrag, TheFilesReachAnotherWindowAndTheAnswerComesAfterTheDrop) {
  testing::write_file(dir_ / "a b.txt");
  testing::write_file(dir_ / "c.txt");
  xdotool({"mousemove", "100", "100"});
  // The button goes down before the command is called, because a drag starts only while it is
  // held.
  xdotool({"mousedown", "1"});
  auto answer =
      drag({"::{645FF040-5081-101B-9EC6-08002B30309D}", dir_ / "a b.txt", dir_ / "c.txt"});
  EXPECT_FALSE(answer->answered()) << "the answer waits for the drag";
  // The pointer moves in steps of 40 from 120 to 800, so the drag sees motion on its way and
  // enters the target before the button is released there.
  for (int x = 120; x <= 800; x += 40) xdotool({"mousemove", std::to_string(x), "200"});
  xdotool({"mouseup", "1"});
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), nullptr);
  EXPECT_FALSE(answer->error());
  // The data reaches the target in an event of its own, which need not have been handled when the
  // command answers, so it is waited for separately.
  ASSERT_TRUE(testing::pump_until([&] { return !target_->uris.empty(); }));
  EXPECT_EQ(target_->uris, (std::vector<std::string>{"file://" + dir_.path() + "/a%20b.txt",
                                                     "file://" + dir_.path() + "/c.txt"}));
  EXPECT_EQ(target_->action, GDK_ACTION_COPY);
}

TEST_F(NativeDrag, NoDragWithoutTheButtonFilesOrExistingItems) {
  testing::write_file(dir_ / "a.txt");
  auto released = drag({dir_ / "a.txt"});
  ASSERT_TRUE(released->answered()) << "a released button answers at once";
  EXPECT_EQ(released->value(), nullptr);

  xdotool({"mousemove", "100", "100"});
  xdotool({"mousedown", "1"});
  // The button stays down through both cases, so the refusal comes from the paths alone. The first
  // leaves no file once the shell item is dropped; the second has one real file, but a single
  // missing item calls off the whole drag.
  for (const auto& paths : std::vector<std::vector<std::string>>{
           {"::{645FF040-5081-101B-9EC6-08002B30309D}"}, {dir_ / "a.txt", dir_ / "gone.txt"}}) {
    auto answer = drag(paths);
    ASSERT_TRUE(answer->answered()) << paths.back();
    EXPECT_EQ(answer->value(), nullptr);
  }
}

TEST_F(NativeDrag, AMonitorChangeEndsTheDragWithNull) {
  testing::write_file(dir_ / "a.txt");
  app::register_app_state(app_->states());
  xdotool({"mousemove", "100", "100"});
  xdotool({"mousedown", "1"});
  auto answer = drag({dir_ / "a.txt"});
  xdotool({"mousemove", "160", "160"});
  ASSERT_FALSE(answer->answered()) << "the drag goes on";
  // The monitors change: every desk window is made anew, the dragging one
  // among them.
  shell::on_monitors_changed(*app_);
  // The button has not been released, so this answer can only come from the change of monitors
  // ending the drag.
  ASSERT_TRUE(testing::pump_until([&] { return answer->answered(); }));
  EXPECT_EQ(answer->value(), nullptr);
  // The pointer is free again: a new window's drag starts and ends.
  window_ = app_->windows().get("desk-0");
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(
      testing::pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window_->gtk())); }));
  // The button is still down from the first drag. It has to come up before a fresh press can start
  // the second.
  xdotool({"mouseup", "1"});
  xdotool({"mousemove", "120", "120"});
  xdotool({"mousedown", "1"});
  auto again = drag({dir_ / "a.txt"});
  xdotool({"mouseup", "1"});
  ASSERT_TRUE(testing::pump_until([&] { return again->answered(); }));
}

}  // namespace
}  // namespace corvastel
