// Windows by label, monitors and desk windows, on the real display; how a
// window goes and what its page loses with it.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <functional>
#include <ostream>

#include "platform/bridge/bridge.h"
#include "platform/x11/monitors.h"
#include "shell/desk_windows.h"
#include "support/event_listener.h"
#include "support/test_app.h"
#include "support/x11_window.h"

namespace corvastel {
namespace {

using platform::CloseAction;
using platform::WindowSettings;

// Counts GTK's delete events, whoever handles them.
class CloseRequestsSeen {
 public:
  // The hook sees the signal on every widget, not on one window. g_signal_lookup needs the widget
  // class to be loaded already, so create this after the application has made its windows.
  CloseRequestsSeen()
      : signal_(g_signal_lookup("delete-event", GTK_TYPE_WIDGET)),
        hook_(g_signal_add_emission_hook(signal_, 0, &CloseRequestsSeen::count, this, nullptr)) {}
  // The hook holds a bare pointer to this object and would write to a dead counter if it stayed
  // installed.
  ~CloseRequestsSeen() { g_signal_remove_emission_hook(signal_, hook_); }
  // A copy would not be the object that the hook counts into, and would remove the same hook a
  // second time.
  CloseRequestsSeen(const CloseRequestsSeen&) = delete;
  CloseRequestsSeen& operator=(const CloseRequestsSeen&) = delete;
  int count() const { return count_; }

 private:
  static gboolean count(GSignalInvocationHint*, guint, const GValue*, gpointer self) {
    ++static_cast<CloseRequestsSeen*>(self)->count_;
    // TRUE keeps the hook installed; with FALSE, GLib would drop it after the first emission and
    // the count would stay at 1.
    return TRUE;
  }
  // Must stay declared before hook_: members are initialised in this order, and hook_ is made from
  // signal_.
  guint signal_;
  gulong hook_;
  int count_ = 0;
};

// Criticals and warnings of GTK and GObject while it lives (a widget
// destroyed twice shows up here).
class ToolkitComplaints {
 public:
  // GLib log handlers belong to one domain each, so one is installed per entry of kDomains and its
  // id is kept at the same index.
  ToolkitComplaints() {
    for (const char* domain : kDomains) {
      handlers_.push_back(g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
          &ToolkitComplaints::keep, this));
    }
  }
  // Handler i was installed for domain i, and GLib needs that pair to remove it. Afterwards
  // nothing points to this object any more.
  ~ToolkitComplaints() {
    for (size_t i = 0; i < handlers_.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
  }
  ToolkitComplaints(const ToolkitComplaints&) = delete;
  ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject"};
  static void keep(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<ToolkitComplaints*>(self)->messages_.push_back(std::string(domain) + ": " +
                                                               message);
  }
  std::vector<guint> handlers_;
  std::vector<std::string> messages_;
};

// The HTTP status of a command sent in the name of `label`.
unsigned command_status(platform::App& app, const std::string& label) {
  const std::string url = app.bridge().origin() + "/ipc/os_locale";
  platform::GObjectPtr<SoupSession> session(soup_session_new());
  platform::GObjectPtr<SoupMessage> message(soup_message_new("POST", url.c_str()));
  SoupMessageHeaders* headers = soup_message_get_request_headers(message.get());
  soup_message_headers_append(headers, "X-Corvastel-Token", app.bridge().token().c_str());
  soup_message_headers_append(headers, "X-Corvastel-Label", label.c_str());
  // Static because g_bytes_new_static keeps the pointer without copying. The size leaves out the
  // closing null: sizeof is 3, the body is 2 bytes.
  static constexpr char kBody[] = "{}";
  platform::GBytesPtr body(g_bytes_new_static(kBody, sizeof kBody - 1));
  soup_message_set_request_body_from_bytes(message.get(), "application/json", body.get());
  bool done = false;
  // The request is asynchronous because the application answering it lives in this same process:
  // the loop must keep running while the reply is awaited. The reply's body is dropped, as the
  // status stays on the message.
  soup_session_send_and_read_async(
      session.get(), message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer done_ptr) {
        platform::GBytesPtr ignored(
            soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr));
        *static_cast<bool*>(done_ptr) = true;
      },
      &done);
  testing::pump_until([&] { return done; });
  return soup_message_get_status(message.get());
}

bool mapped(platform::Window& window) { return gtk_widget_get_mapped(GTK_WIDGET(window.gtk())); }

class PlatformWindows : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so the tests may use app_ without checking
  // it.
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no display: " << error;
  }

  // The common starting point for these tests. Those that need the window on the screen set
  // `visible` themselves or call show().
  static WindowSettings hidden(const std::string& label) {
    WindowSettings s;
    s.label = label;
    s.page = "/desk";
    s.visible = false;
    s.decorations = false;
    return s;
  }

  // Owns the windows, so the bare Window pointers in the tests are dead once it is reset.
  std::unique_ptr<platform::App> app_;
};

TEST_F(PlatformWindows, LabelIsFreeAgainWhenDestroyReturns) {
  auto& windows = app_->windows();
  ASSERT_NE(windows.build(hidden("desk-0")), nullptr);
  std::string error;
  // A label in use is refused with an error that names it, and the window that holds it stays, as
  // the destroy below shows by returning true.
  EXPECT_EQ(windows.build(hidden("desk-0"), &error), nullptr);
  EXPECT_NE(error.find("desk-0"), std::string::npos);

  EXPECT_TRUE(windows.destroy("desk-0"));
  EXPECT_FALSE(windows.exists("desk-0"));
  EXPECT_FALSE(windows.destroy("desk-0"));
  EXPECT_NE(windows.build(hidden("desk-0")), nullptr);
  EXPECT_EQ(windows.labels(), std::vector<std::string>{"desk-0"});
}

TEST_F(PlatformWindows, PlacesInPhysicalPixelsOnTheMonitorItIsOn) {
  const auto monitors = platform::available_monitors();
  ASSERT_FALSE(monitors.empty());
  for (const auto& m : monitors) {
    EXPECT_GT(m.scale_factor, 0);
    EXPECT_GE(m.work_area.x, m.rect.x);
    EXPECT_LE(m.work_area.width, m.rect.width);
  }
  ASSERT_TRUE(platform::primary_monitor().has_value());

  platform::Window* window = app_->windows().build(hidden("settings"));
  ASSERT_NE(window, nullptr);
  const int scale = static_cast<int>(monitors[0].scale_factor);
  // Positions and sizes go in as physical pixels, while GTK reports logical ones. At scale 2 the
  // offset 40 is passed as 80 and the width 320 as 640, and GTK should then say 40 and 320. An
  // empty result means success.
  EXPECT_EQ(window->set_position(monitors[0].rect.x + 40 * scale, monitors[0].rect.y + 30 * scale),
            std::nullopt);
  EXPECT_EQ(window->set_size(320 * scale, 200 * scale), std::nullopt);
  // A width of zero is refused with an error, and the 320 by 200 awaited below shows that the
  // earlier size still stands.
  EXPECT_TRUE(window->set_size(0, 10).has_value());
  EXPECT_EQ(window->show(), std::nullopt);

  int x = -1, y = -1, w = 0, h = 0;
  // Moving, resizing and mapping take effect while the loop runs, so the state is polled until it
  // all holds at once.
  ASSERT_TRUE(testing::pump_until([&] {
    gtk_window_get_position(window->gtk(), &x, &y);
    gtk_window_get_size(window->gtk(), &w, &h);
    return gtk_widget_get_mapped(GTK_WIDGET(window->gtk())) && w == 320 && h == 200 &&
           x == monitors[0].rect.x / scale + 40;
  }));
  EXPECT_EQ(y, monitors[0].rect.y / scale + 30);
  const auto current = window->current_monitor();
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->rect.width, monitors[0].rect.width);
}

TEST_F(PlatformWindows, DeskWindowsAreMadeAnewOnePerMonitor) {
  auto& windows = app_->windows();
  ASSERT_NE(windows.build(hidden("desk-x")), nullptr);
  ASSERT_NE(windows.build(hidden("desk")), nullptr);
  ASSERT_NE(windows.build(hidden("settings")), nullptr);

  // Called twice on purpose: the second run meets the desk windows of the first and must replace
  // them instead of failing on their labels.
  shell::create_desk_windows(*app_);
  shell::create_desk_windows(*app_);

  // "desk-x" is expected to go, though it matches no monitor, while "desk" without the dash and
  // "settings" are left alone. With two monitors the labels are desk, desk-0, desk-1 and settings.
  std::vector<std::string> expected{"desk"};
  const auto monitors = platform::available_monitors();
  for (size_t i = 0; i < monitors.size(); ++i) expected.push_back("desk-" + std::to_string(i));
  expected.push_back("settings");
  // The comparison needs text order, in which "desk-10" comes before "desk-2", unlike the order in
  // which the loop adds them.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(windows.labels(), expected);

  // Each covers its monitor's work area.
  platform::Window* desk = windows.get("desk-0");
  ASSERT_NE(desk, nullptr);
  int w = 0, h = 0;
  const int scale = static_cast<int>(monitors[0].scale_factor);
  ASSERT_TRUE(testing::pump_until([&] {
    gtk_window_get_size(desk->gtk(), &w, &h);
    return w == static_cast<int>(monitors[0].work_area.width) / scale;
  }));
  EXPECT_EQ(h, static_cast<int>(monitors[0].work_area.height) / scale);
}

// --- how a window goes ---------------------------------------------------

struct GoingCase {
  const char* name;
  // Must start the window's end by itself; the test then waits for the label to go, since a close
  // request may need the loop to run.
  std::function<void(platform::App&, platform::Window&)> make_it_go;
};

// GoogleTest finds this by its name and signature and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const GoingCase& going, std::ostream* out) { *out << going.name; }

const GoingCase kGoingCases[] = {
    {"ClosedByTheWindowManager",
     [](platform::App&, platform::Window& window) {
       // The one way that passes through the window's on_close setting; the other two destroy the
       // window without asking it.
       testing::send_close_request(GTK_WIDGET(window.gtk()));
     }},
    {"WidgetDestroyedByTheToolkit",
     [](platform::App&, platform::Window& window) {
       gtk_widget_destroy(GTK_WIDGET(window.gtk()));
     }},
    {"DestroyedByTheApplication",
     [](platform::App& app, platform::Window& window) { app.windows().destroy(window.label()); }},
};

class WindowGoing : public PlatformWindows, public ::testing::WithParamInterface<GoingCase> {};

// However a window goes, its label is free at once: its page's commands
// and event socket are refused, and a new window may take the label.
TEST_P(WindowGoing, FreesItsLabelAndItsPageLosesAccess) {
  // Made before the window and read after app_.reset(), so that complaints from the final teardown
  // are caught as well.
  ToolkitComplaints complaints;
  auto& windows = app_->windows();
  WindowSettings settings = hidden("settings");
  settings.visible = true;
  // Without this the close request need not end the window, and the first case would wait in vain.
  settings.on_close = CloseAction::destroy;
  platform::Window* window = windows.build(settings);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(testing::pump_until([&] { return mapped(*window); }));
  testing::EventListener page(*app_, "settings", "doc-changed");
  ASSERT_TRUE(page.listening());
  // The starting point for the later check: the same command is not forbidden while the window
  // lives, so a refusal afterwards comes from its going.
  ASSERT_NE(command_status(*app_, "settings"), SOUP_STATUS_FORBIDDEN);

  GetParam().make_it_go(*app_, *window);
  // `window` may dangle from here on, so what follows asks by label only.
  ASSERT_TRUE(testing::pump_until([&] { return !windows.exists("settings"); }))
      << "the window is still registered";
  EXPECT_EQ(windows.get("settings"), nullptr);
  EXPECT_TRUE(testing::pump_until([&] { return page.closed(); }))
      << "the page's event socket is still open";
  EXPECT_EQ(command_status(*app_, "settings"), SOUP_STATUS_FORBIDDEN);
  // The old connection being closed is not enough: a new one under the freed label must be turned
  // away too.
  testing::EventListener late(*app_, "settings", "doc-changed");
  EXPECT_TRUE(late.refused());
  EXPECT_FALSE(windows.destroy("settings"));

  EXPECT_NE(windows.build(settings), nullptr) << "the label is not free";
  // Access follows the label's registration, so the new window's page is let in again under the
  // same name.
  EXPECT_NE(command_status(*app_, "settings"), SOUP_STATUS_FORBIDDEN);
  app_.reset();  // destroys what is left, each widget once
  EXPECT_EQ(complaints.messages(), std::vector<std::string>{});
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique;
// keep to that when adding a case.
INSTANTIATE_TEST_SUITE_P(Ways, WindowGoing, ::testing::ValuesIn(kGoingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows that must stay: a desk window refuses to be closed, and a window
// that hides on close keeps its label while unmapped.
TEST_F(PlatformWindows, DeskWindowsRefuseACloseRequestAndOthersMayHide) {
  ToolkitComplaints complaints;
  auto& windows = app_->windows();
  shell::create_desk_windows(*app_);
  platform::Window* desk = windows.get("desk-0");
  ASSERT_NE(desk, nullptr);
  WindowSettings settings = hidden("settings");
  settings.visible = true;
  settings.on_close = CloseAction::hide;
  platform::Window* hiding = windows.build(settings);
  ASSERT_NE(hiding, nullptr);
  ASSERT_TRUE(testing::pump_until([&] { return mapped(*desk) && mapped(*hiding); }));
  testing::EventListener desk_page(*app_, "desk-0", "doc-changed");
  ASSERT_TRUE(desk_page.listening());

  // Created after the windows, and before the requests that it has to count.
  CloseRequestsSeen seen;
  testing::send_close_request(GTK_WIDGET(desk->gtk()));
  testing::send_close_request(GTK_WIDGET(hiding->gtk()));
  // A refused close changes nothing that can be seen, so the count is what proves that the desk
  // window's request was handled. Without it the checks below could pass before the request had
  // arrived.
  ASSERT_TRUE(testing::pump_until([&] { return seen.count() == 2 && !mapped(*hiding); }));

  // Comparing pointers shows that it is the same window, not a new one made under the old label.
  EXPECT_EQ(windows.get("desk-0"), desk);
  EXPECT_TRUE(mapped(*desk));
  EXPECT_EQ(windows.get("settings"), hiding);
  EXPECT_FALSE(desk_page.closed());
  EXPECT_NE(command_status(*app_, "desk-0"), SOUP_STATUS_FORBIDDEN);
  // Hiding is not going: the unmapped window is still registered, so its page keeps its access.
  EXPECT_NE(command_status(*app_, "settings"), SOUP_STATUS_FORBIDDEN);
  app_.reset();
  EXPECT_EQ(complaints.messages(), std::vector<std::string>{});
}

// A desk window is not activated when it appears, yet the window manager
// may give it the keyboard focus when the user clicks into it: its hints
// say "takes input". (The end-to-end tests watch both under a real window
// manager.)
TEST_F(PlatformWindows, DeskWindowsLetTheWindowManagerFocusThem) {
  shell::create_desk_windows(*app_);
  platform::Window* desk = app_->windows().get("desk-0");
  ASSERT_NE(desk, nullptr);
  // The hint is read from the window once it is on the screen, so mapping is awaited first.
  ASSERT_TRUE(testing::pump_until([&] { return mapped(*desk); }));
  GtkWidget* widget = GTK_WIDGET(desk->gtk());
  EXPECT_EQ(testing::takes_input_hint(widget), true) << "the window manager may never focus it";
}

}  // namespace
}  // namespace corvastel
