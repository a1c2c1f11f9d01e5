// The product's windows: a WebKitGTK web view showing the window's page. A
// user script, limited to our origin, hands the page its label and token
// before any page script runs; the page calls the host over the view's
// script-message channel, and the view never leaves our origin.
#include <webkit2/webkit2.h>

#include <map>
#include <optional>
#include <string>

#include "platform/backend/web_view_backend.h"
#include "platform/backend/webkit_navigation.h"
#include "platform/backend/webkit_page_channel.h"
#include "platform/backend/webkit_path_scheme.h"
#include "platform/backend/webkit_recovery.h"
#include "platform/backend/webkit_tooltips.h"
#include "platform/bridge/bridge.h"
#include "platform/os/start_environment.h"
#include "platform/runtime/app.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/json.h"

namespace corvastel::platform {
namespace {

constexpr GdkRGBA kClear{0, 0, 0, 0};
constexpr GdkRGBA kOpaque{0, 0, 0, 1};

// The token goes only to our own pages. The engine's address patterns have
// no port, so the script is injected on loopback pages only and checks the
// full origin itself before it hands anything over.
void add_identity_script(WebKitUserContentManager* content, const PageIdentity& page,
                         const std::string& origin) {
  const std::string boot = "if (location.origin === " + dump_json(Json(origin)) +
                           ") window.__CORVASTEL__ = Object.freeze(" +
                           dump_json(Json{{"label", page.label}, {"token", page.token}}) + ");";
  const std::string pattern = origin.substr(0, origin.rfind(':')) + "/*";  // "http://127.0.0.1/*"
  const char* const allow_list[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(boot.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

class WebKitBackend final : public WebViewBackend {
 public:
  // One ephemeral context for every window: no cookies or caches on disk.
  explicit WebKitBackend(App& app) : app_(app) {
    // Without a compositing manager no window is see-through, so every page
    // is drawn directly. That is said to the web processes as a whole before
    // the first one starts: views that share a process, each made drawn
    // directly by its own policy while the process could composite, never
    // show their pages with this engine.
    GdkScreen* screen = gdk_screen_get_default();
    if (drawing_mode() == DrawingMode::direct && screen && !gdk_screen_is_composited(screen))
      replace_in_start_environment("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
    context_ = adopt(webkit_web_context_new_ephemeral());
    register_path_scheme(context_.get(), app_.bridge());
  }

  DrawingMode drawing_mode() override {
    if (!mode_) mode_ = choose_drawing_mode(read_drawing_facts());
    return *mode_;
  }

  void set_page_opaque(GtkWindow* window, bool opaque) override {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (!child || !WEBKIT_IS_WEB_VIEW(child)) return;
    apply_policy(WEBKIT_WEB_VIEW(child), opaque);
    // Under a page that covers every pixel the view's own background is
    // never seen, but a transparent one costs each repaint: the engine
    // paints every update into fresh memory, and over a transparent
    // background its first layer is blended into it rather than filled (a
    // compact game's web process about 15 to 20 ms/s more).
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(child), opaque ? &kOpaque : &kClear);
  }

  bool transparent_drawn_directly() override {
    GdkScreen* screen = gdk_screen_get_default();
    return platform::transparent_drawn_directly(drawing_mode(),
                                                read_machine_facts().compositing_disabled,
                                                screen && gdk_screen_is_composited(screen));
  }

  bool see_through_possible() override {
    return platform::see_through_possible(drawing_mode(),
                                          read_machine_facts().compositing_disabled);
  }

  void attach(GtkWindow* window, const WindowSettings& settings,
              const PageIdentity& page) override {
    const std::string origin = app_.bridge().origin();
    // Each view has a content manager of its own, also when it shares a web
    // process, so that the channel knows which window a message came from.
    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    add_identity_script(content.get(), page, origin);

    // Views of the same page (the desk windows, one per monitor) share one
    // web process: each new view is related to one of that page still alive.
    GWeakRef& same_page = same_page_view(settings.page);
    GObjectPtr<GObject> related(static_cast<GObject*>(g_weak_ref_get(&same_page)));
    // A related view takes its context from the view it is related to.
    GtkWidget* view =
        related ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related.get(),
                                          "user-content-manager", content.get(), nullptr))
                : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                          "user-content-manager", content.get(), nullptr));
    if (!related) g_weak_ref_set(&same_page, view);
    WebKitWebView* web_view = WEBKIT_WEB_VIEW(view);
    connect_page_channel(app_, web_view, content.get(), page.label, origin);
    guard_navigation(app_, web_view, page.label, origin);
    recover_after_process_end(web_view, page.url, page.token);
    quiet_tooltips_after_press(web_view);
    if (settings.transparent) {
      webkit_web_view_set_background_color(web_view, &kClear);
      // What said the page covers its window went with its web process: the
      // page loaded again starts see-through, as the first did, until it
      // says so again. Kept opaque, the window showed the bare background
      // (black) instead of the desktop while the page came back.
      g_signal_connect(
          web_view, "web-process-terminated",
          G_CALLBACK(+[](WebKitWebView* ended, WebKitWebProcessTerminationReason, gpointer) {
            webkit_web_view_set_background_color(ended, &kClear);
          }),
          nullptr);
    }
    // A page that may let its window's background through starts composited,
    // until it says it covers the window. (Switching a view that was made
    // drawn directly over to compositing leaves it showing a frozen frame
    // with this engine, so the other way round is the only way.)
    apply_policy(web_view, !settings.transparent);
    gtk_container_add(GTK_CONTAINER(window), view);

    // The engine starts the page's processes a moment after the load is
    // asked for; they take this process's environment, with the settings
    // made for them as it started.
    load_page(web_view, page.url, page.token);
  }

  const char* name() const override { return "webkit"; }

 private:
  // A weak reference to one view, cleared when the view goes.
  struct ViewRef {
    GWeakRef ref;
    ViewRef() { g_weak_ref_init(&ref, nullptr); }
    ~ViewRef() { g_weak_ref_clear(&ref); }
    ViewRef(const ViewRef&) = delete;
    ViewRef& operator=(const ViewRef&) = delete;
  };

  // Direct drawing blends each repaint over the last one, which only an
  // opaque page survives; everything else is composited.
  // Without a compositing manager no window is see-through, so a page gains
  // nothing from being composited.
  void apply_policy(WebKitWebView* view, bool opaque) {
    const bool see_through = gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(view)));
    const bool direct = drawing_mode() == DrawingMode::direct && (opaque || !see_through);
    const auto policy = direct ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                               : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    if (webkit_settings_get_hardware_acceleration_policy(settings) != policy)
      webkit_settings_set_hardware_acceleration_policy(settings, policy);
  }

  GWeakRef& same_page_view(const std::string& page) {
    return views_by_page_.try_emplace(page).first->second.ref;
  }

  App& app_;
  std::optional<DrawingMode> mode_;
  GObjectPtr<WebKitWebContext> context_;
  std::map<std::string, ViewRef> views_by_page_;
};

}  // namespace

std::unique_ptr<WebViewBackend> make_web_view_backend(App& app) {
  return std::make_unique<WebKitBackend>(app);
}

}  // namespace corvastel::platform
