#pragma once
// The application's windows by label. Each is a GTK window; the product puts
// a web view showing its page inside, the end-to-end build leaves it empty.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/drawing_mode.h"
#include "platform/x11/monitors.h"

namespace corvastel::platform {

// What a close request (the window manager's close button, Alt+F4) does.
enum class CloseAction {
  destroy,  // the window goes and its label is free
  hide,     // the window stays, unmapped
  refuse,   // nothing happens
};

// A size in logical pixels (physical pixels divided by the monitor's scale).
struct LogicalSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

struct WindowSettings {
  std::string label;
  std::string page;  // route, e.g. "/desk"
  std::string title = "Corvastel";
  bool resizable = true;
  bool visible = true;
  bool transparent = false;
  bool decorations = true;
  // Activated when made. Every window takes the keyboard focus when the
  // user clicks into it, whatever this says.
  bool focused = true;
  bool skip_taskbar = false;
  bool shadow = true;
  CloseAction on_close = CloseAction::destroy;
  std::optional<LogicalSize> inner_size;
  std::optional<LogicalSize> min_inner_size;
  // Centred on the primary monitor's work area, its frame included.
  bool centered = false;
};

class WebViewBackend;

class Window {
 public:
  Window(std::string label, GtkWidget* widget);
  // Destroys the widget unless it is already gone.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* gtk() const { return GTK_WINDOW(widget_); }

  // Positions and sizes are in physical pixels; errors come back as text.
  std::optional<std::string> set_position(int32_t x, int32_t y);
  std::optional<std::string> set_size(uint32_t width, uint32_t height);
  std::optional<std::string> show();
  std::optional<std::string> unminimize();
  std::optional<std::string> set_focus();
  // Before the window is first shown: places it so that it and its frame sit
  // in the middle of the primary monitor's work area.
  std::optional<std::string> center_on_primary_work_area();
  std::optional<MonitorInfo> current_monitor() const;
  // The client area's top-left corner on the screen, physical pixels;
  // nothing while the window is not realised.
  std::optional<std::pair<int32_t, int32_t>> inner_position() const;
  // The client area's width and height, physical pixels; nothing while the
  // window is not realised.
  std::optional<std::pair<uint32_t, uint32_t>> inner_size() const;
  // Physical pixels per logical pixel.
  double scale_factor() const { return scale(); }

 private:
  double scale() const;

  friend class WindowManager;

  std::string label_;
  GtkWidget* widget_;  // owned: destroyed with this object, null once GTK destroyed it
  gulong destroy_handler_ = 0;
};

// The label and token that a page needs, handed to the web view backend.
struct PageIdentity {
  std::string url;  // address of the page on the bridge
  std::string label;
  std::string token;
};

// Every window of the application, main thread only. A window that goes for
// any reason (destroy(), a close request that destroys it, GTK destroying
// its widget) leaves at once: its label is free and the gone hook runs.
class WindowManager {
 public:
  using PageAddress = std::function<PageIdentity(const WindowSettings&)>;
  using GoneHook = std::function<void(const std::string& label)>;
  WindowManager(std::unique_ptr<WebViewBackend> backend, PageAddress address);
  // Destroys the windows that are left, without running the gone hook.
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Builds a window (main thread). An existing label is an error.
  Window* build(const WindowSettings& settings, std::string* error = nullptr);
  // Destroys a window; its label is free when the call returns.
  bool destroy(const std::string& label);
  // Runs after a window has gone, with its label already free.
  void set_gone_hook(GoneHook hook);
  Window* get(const std::string& label) const;
  bool exists(const std::string& label) const;
  std::vector<std::string> labels() const;
  void set_default_icon(GdkPixbuf* icon);
  // How the windows' web views draw their pages (see drawing_mode.h).
  DrawingMode drawing_mode();
  // Whether the window's page now draws every pixel opaquely.
  void set_page_opaque(const Window& window, bool opaque);
  // Whether a page that is not opaque would still be drawn directly.
  bool transparent_drawn_directly();

 private:
  static void on_widget_destroyed(GtkWidget* widget, gpointer self);
  void gone(const std::string& label) const;

  std::unique_ptr<WebViewBackend> backend_;
  PageAddress address_;
  std::map<std::string, std::unique_ptr<Window>> windows_;
  GdkPixbuf* icon_ = nullptr;  // borrowed from the application
  GoneHook gone_hook_;
};

}  // namespace corvastel::platform
