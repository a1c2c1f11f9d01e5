#include "platform/runtime/windows.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/web_view_backend.h"
#include "platform/runtime/upload_pool.h"
#include "platform/x11/frame_extents.h"

namespace corvastel::platform {
namespace {

// Answers whether GTK's own handling (destroying the window) is held back.
gboolean on_delete_event(GtkWidget* widget, GdkEvent*, gpointer action) {
  switch (static_cast<CloseAction>(GPOINTER_TO_INT(action))) {
    case CloseAction::destroy:
      return FALSE;
    case CloseAction::hide:
      gtk_widget_hide(widget);
      return TRUE;
    case CloseAction::refuse:
      return TRUE;
  }
  return TRUE;
}

}  // namespace

Window::Window(std::string label, GtkWidget* widget) : label_(std::move(label)), widget_(widget) {}

Window::~Window() {
  if (!widget_) return;
  // Destroyed on purpose: the manager has let this window go already.
  if (destroy_handler_) g_signal_handler_disconnect(widget_, destroy_handler_);
  gtk_widget_destroy(widget_);
}

double Window::scale() const {
  const int factor = gtk_widget_get_scale_factor(widget_);
  return factor > 0 ? factor : 1;
}

// GTK places windows in logical pixels; callers give physical ones.
std::optional<std::string> Window::set_position(int32_t x, int32_t y) {
  const double s = scale();
  gtk_window_move(gtk(), static_cast<int>(std::lround(x / s)),
                  static_cast<int>(std::lround(y / s)));
  return std::nullopt;
}

std::optional<std::string> Window::set_size(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return "a window needs a width and a height";
  const double s = scale();
  const int w = std::max(1, static_cast<int>(std::lround(width / s)));
  const int h = std::max(1, static_cast<int>(std::lround(height / s)));
  // Not resizable windows ignore resize(); a size request pins them instead.
  gtk_widget_set_size_request(widget_, w, h);
  gtk_window_resize(gtk(), w, h);
  return std::nullopt;
}

std::optional<std::string> Window::show() {
  gtk_widget_show_all(widget_);
  return std::nullopt;
}

std::optional<std::string> Window::unminimize() {
  gtk_window_deiconify(gtk());
  return std::nullopt;
}

std::optional<std::string> Window::set_focus() {
  gtk_window_present(gtk());
  return std::nullopt;
}

std::optional<std::string> Window::center_on_primary_work_area() {
  const auto monitor = primary_monitor();
  if (!monitor) return "there is no monitor to centre on";
  gtk_widget_realize(widget_);
  // Before mapping this is the size the window will ask for, in logical pixels.
  int width = 0;
  int height = 0;
  gtk_window_get_size(gtk(), &width, &height);
  const FrameExtents frame = expected_frame_extents(gtk());
  const double s = monitor->scale_factor;
  const int64_t outer_width = std::lround(width * s) + frame.left + frame.right;
  const int64_t outer_height = std::lround(height * s) + frame.top + frame.bottom;
  const auto& area = monitor->work_area;
  // With the default north-west gravity the window manager puts the frame's
  // top-left corner where we ask.
  return set_position(static_cast<int32_t>(area.x + (int64_t{area.width} - outer_width) / 2),
                      static_cast<int32_t>(area.y + (int64_t{area.height} - outer_height) / 2));
}

std::optional<MonitorInfo> Window::current_monitor() const {
  GdkDisplay* display = gtk_widget_get_display(widget_);
  GdkWindow* gdk_window = gtk_widget_get_window(widget_);
  if (!display || !gdk_window) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk_window);
  if (!monitor) return std::nullopt;
  const int count = gdk_display_get_n_monitors(display);
  auto all = available_monitors();
  for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i) {
    if (gdk_display_get_monitor(display, i) == monitor) return all[static_cast<size_t>(i)];
  }
  return std::nullopt;
}

std::optional<std::pair<int32_t, int32_t>> Window::inner_position() const {
  GdkWindow* gdk_window = gtk_widget_get_window(widget_);
  if (!gdk_window) return std::nullopt;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk_window, &x, &y);
  const double s = scale();
  return std::pair{static_cast<int32_t>(std::lround(x * s)),
                   static_cast<int32_t>(std::lround(y * s))};
}

std::optional<std::pair<uint32_t, uint32_t>> Window::inner_size() const {
  GdkWindow* gdk_window = gtk_widget_get_window(widget_);
  if (!gdk_window) return std::nullopt;
  const double s = scale();
  return std::pair{static_cast<uint32_t>(std::lround(gdk_window_get_width(gdk_window) * s)),
                   static_cast<uint32_t>(std::lround(gdk_window_get_height(gdk_window) * s))};
}

WindowManager::WindowManager(std::unique_ptr<WebViewBackend> backend, PageAddress address)
    : backend_(std::move(backend)), address_(std::move(address)) {}

WindowManager::~WindowManager() = default;

void WindowManager::set_default_icon(GdkPixbuf* icon) { icon_ = icon; }

void WindowManager::set_gone_hook(GoneHook hook) { gone_hook_ = std::move(hook); }

void WindowManager::gone(const std::string& label) const {
  if (gone_hook_) gone_hook_(label);
}

// GTK destroys a window by itself after a close request, and anyone may
// destroy a widget; the window leaves the manager with it.
void WindowManager::on_widget_destroyed(GtkWidget* widget, gpointer self_ptr) {
  auto* self = static_cast<WindowManager*>(self_ptr);
  const auto it = std::find_if(self->windows_.begin(), self->windows_.end(),
                               [&](const auto& entry) { return entry.second->widget_ == widget; });
  if (it == self->windows_.end()) return;
  it->second->widget_ = nullptr;  // already on its way out
  const std::string label = it->first;
  self->windows_.erase(it);
  self->gone(label);
}

Window* WindowManager::build(const WindowSettings& settings, std::string* error) {
  if (windows_.contains(settings.label)) {
    if (error) *error = "a window with the label " + settings.label + " already exists";
    return nullptr;
  }
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!widget) {
    if (error) *error = "the window cannot be made";
    return nullptr;
  }
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  // A window that is not activated when made still takes the focus on a
  // click: the desk page has a keyboard.
  gtk_window_set_accept_focus(window, TRUE);
  gtk_window_set_focus_on_map(window, settings.focused);
  gtk_window_set_role(window, settings.label.c_str());
  if (icon_) gtk_window_set_icon(window, icon_);
  if (settings.inner_size) {
    gtk_window_set_default_size(window, static_cast<int>(settings.inner_size->width),
                                static_cast<int>(settings.inner_size->height));
  }
  if (settings.min_inner_size) {
    GdkGeometry geometry{};
    geometry.min_width = static_cast<int>(settings.min_inner_size->width);
    geometry.min_height = static_cast<int>(settings.min_inner_size->height);
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (settings.transparent) {
    // A window with an alpha channel only where its page can ever show
    // through: each frame of a window of the screen's own visual is copied
    // where one with alpha is blended, by GTK as it draws and by the X
    // server as it shows it.
    if (backend_->see_through_possible()) {
      GdkScreen* screen = gtk_widget_get_screen(widget);
      if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(widget, rgba);
    }
    gtk_widget_set_app_paintable(widget, TRUE);
  }
  release_upload_pool_after_large_repaints(widget);
  g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete_event),
                   GINT_TO_POINTER(static_cast<int>(settings.on_close)));
  backend_->attach(window, settings, address_(settings));
  auto owned = std::make_unique<Window>(settings.label, widget);
  owned->destroy_handler_ =
      g_signal_connect(widget, "destroy", G_CALLBACK(&WindowManager::on_widget_destroyed), this);
  Window* raw = owned.get();
  windows_.emplace(settings.label, std::move(owned));
  // One that cannot be centred takes the place the window manager gives it.
  if (settings.centered) raw->center_on_primary_work_area();
  if (settings.visible) raw->show();
  return raw;
}

bool WindowManager::destroy(const std::string& label) {
  const auto it = windows_.find(label);
  if (it == windows_.end()) return false;
  const std::string gone_label = it->first;
  windows_.erase(it);
  gone(gone_label);
  return true;
}

Window* WindowManager::get(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

DrawingMode WindowManager::drawing_mode() { return backend_->drawing_mode(); }

void WindowManager::set_page_opaque(const Window& window, bool opaque) {
  backend_->set_page_opaque(window.gtk(), opaque);
}

bool WindowManager::transparent_drawn_directly() { return backend_->transparent_drawn_directly(); }

bool WindowManager::exists(const std::string& label) const { return windows_.contains(label); }

std::vector<std::string> WindowManager::labels() const {
  std::vector<std::string> out;
  for (const auto& [label, _] : windows_) out.push_back(label);
  return out;
}

}  // namespace corvastel::platform
