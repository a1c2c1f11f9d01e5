/*
 * Keeps GTK top-level windows in a map by label and converts between callers' physical pixels and
 * GTK's logical ones. WindowManager::build() makes and configures the widget, has the backend
 * attach the page, and then hands the widget to a Window, whose destructor destroys it. The
 * pointers that build() and get() return are borrowed from the map and last until destroy() or the
 * manager's end.
 */
#include "platform/windows.h"

#include <cmath>

#include "platform/backend/web_view_backend.h"

namespace corvastel_lib::platform {

Window::Window(std::string label, GtkWidget* widget) : label_(std::move(label)), widget_(widget) {}

Window::~Window() {
  if (widget_) gtk_widget_destroy(widget_);
}

// The result is a divisor in the conversions, so a factor that is not positive counts as 1.
double Window::scale() const {
  const int factor = gtk_widget_get_scale_factor(widget_);
  return factor > 0 ? factor : 1;
}

// GTK places windows in logical pixels; callers give physical ones.
std::optional<std::string> Window::set_position(int32_t x, int32_t y) {
  // At scale 2, x = 301 gives 150.5, which lround takes away from zero to 151.
  const double s = scale();
  gtk_window_move(gtk(), static_cast<int>(std::lround(x / s)),
                  static_cast<int>(std::lround(y / s)));
  return std::nullopt;
}

std::optional<std::string> Window::set_size(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return "a window needs a width and a height";
  const double s = scale();
  // A small size can round to nothing: width 1 at scale 3 is 0.33, so 0, and is raised to 1
  // logical pixel.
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

std::optional<MonitorInfo> Window::current_monitor() const {
  GdkDisplay* display = gtk_widget_get_display(widget_);
  GdkWindow* gdk_window = gtk_widget_get_window(widget_);
  // A widget has no GdkWindow until it is realized, so a window not yet shown may have no monitor
  // to report.
  if (!display || !gdk_window) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk_window);
  if (!monitor) return std::nullopt;
  const int count = gdk_display_get_n_monitors(display);
  // GDK's monitor is matched by index, which relies on available_monitors() listing monitors in
  // GDK's order. The loop stops at the shorter of the two counts, should they differ.
  auto all = available_monitors();
  for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i) {
    if (gdk_display_get_monitor(display, i) == monitor) return all[static_cast<size_t>(i)];
  }
  return std::nullopt;
}

WindowManager::WindowManager(std::unique_ptr<WebViewBackend> backend, PageAddress address)
    : backend_(std::move(backend)), address_(std::move(address)) {}

// Defined here, where WebViewBackend is a complete type, as its unique_ptr needs for deletion.
// Members go in reverse order of declaration, so the windows are destroyed before the backend.
WindowManager::~WindowManager() = default;

// No reference is taken, so the icon must outlive its use here; windows already built keep what
// they have.
void WindowManager::set_default_icon(GdkPixbuf* icon) { icon_ = icon; }

Window* WindowManager::build(const WindowSettings& settings, std::string* error) {
  // Refused before any widget exists, so a duplicate label leaves nothing to undo and the first
  // window untouched.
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
  gtk_window_set_accept_focus(window, settings.focused);
  gtk_window_set_focus_on_map(window, settings.focused);
  gtk_window_set_role(window, settings.label.c_str());
  if (icon_) gtk_window_set_icon(window, icon_);
  // The visual has to be set before the widget is realized, hence before show(). On a screen
  // without an RGBA visual the window keeps its default one.
  if (settings.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(widget, rgba);
    gtk_widget_set_app_paintable(widget, TRUE);
  }
  backend_->attach(window, settings, address_(settings));
  auto owned = std::make_unique<Window>(settings.label, widget);
  Window* raw = owned.get();
  // The window is registered before it is shown, so code that runs during show() can already find
  // it by label.
  windows_.emplace(settings.label, std::move(owned));
  if (settings.visible) raw->show();
  return raw;
}

// Erasing the entry runs the Window's destructor, which destroys the widget; an unknown label
// gives false.
bool WindowManager::destroy(const std::string& label) { return windows_.erase(label) > 0; }

Window* WindowManager::get(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool WindowManager::exists(const std::string& label) const { return windows_.contains(label); }

std::vector<std::string> WindowManager::labels() const {
  std::vector<std::string> out;
  // The map is ordered, so the labels come out sorted and not in the order of building.
  for (const auto& [label, _] : windows_) out.push_back(label);
  return out;
}

}  // namespace corvastel_lib::platform
