#pragma once
// The application's windows by label. Each is a GTK window; the product puts
// a web view showing its page inside, the end-to-end build leaves it empty.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/monitors.h"

namespace corvastel_lib::platform {

struct WindowSettings {
  std::string label;
  std::string page;  // route, e.g. "/desk"
  std::string title = "Corvastel";
  bool resizable = true;
  bool visible = true;
  bool transparent = false;
  bool decorations = true;
  bool focused = true;
  bool skip_taskbar = false;
  bool shadow = true;
};

class WebViewBackend;

class Window {
 public:
  Window(std::string label, GtkWidget* widget);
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
  std::optional<MonitorInfo> current_monitor() const;

 private:
  double scale() const;

  std::string label_;
  GtkWidget* widget_;  // owned: destroyed with this object
};

// The label and token that a page needs, handed to the web view backend.
struct PageIdentity {
  std::string url;  // address of the page on the bridge
  std::string label;
  std::string token;
};

class WindowManager {
 public:
  using PageAddress = std::function<PageIdentity(const WindowSettings&)>;
  WindowManager(std::unique_ptr<WebViewBackend> backend, PageAddress address);
  ~WindowManager();

  // Builds a window (main thread). An existing label is an error.
  Window* build(const WindowSettings& settings, std::string* error = nullptr);
  // Destroys a window; its label is free when the call returns.
  bool destroy(const std::string& label);
  Window* get(const std::string& label) const;
  bool exists(const std::string& label) const;
  std::vector<std::string> labels() const;
  void set_default_icon(GdkPixbuf* icon);

 private:
  std::unique_ptr<WebViewBackend> backend_;
  PageAddress address_;
  std::map<std::string, std::unique_ptr<Window>> windows_;
  GdkPixbuf* icon_ = nullptr;  // borrowed from the application
};

}  // namespace corvastel_lib::platform
