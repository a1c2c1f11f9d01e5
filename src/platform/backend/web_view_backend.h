#pragma once
// What a window shows: the product's backend puts a WebKitGTK web view with
// the page into it; the end-to-end backend leaves the window empty and lets
// a test browser open the page from outside.
#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/drawing_mode.h"
#include "platform/runtime/windows.h"

namespace corvastel::platform {

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual void attach(GtkWindow* window, const WindowSettings& settings,
                      const PageIdentity& page) = 0;
  virtual const char* name() const = 0;
  // How the views draw; chosen once, when the display is open.
  virtual DrawingMode drawing_mode() = 0;
  // Whether the window's page now covers every pixel with opaque colour. In
  // the direct mode a transparent window's view starts composited and is
  // drawn directly while its page says it is opaque; in the composited mode
  // this changes nothing.
  virtual void set_page_opaque(GtkWindow* window, bool opaque) = 0;
  // Whether a page that is not opaque would still be drawn directly (see
  // transparent_drawn_directly), so it must cover every pixel itself.
  virtual bool transparent_drawn_directly() = 0;
  // Whether a transparent window's page may ever show what lies under the
  // window (see see_through_possible).
  virtual bool see_through_possible() = 0;
};

class App;

// Defined by whichever backend the executable is linked with. The backend
// hands what its pages call to the application.
std::unique_ptr<WebViewBackend> make_web_view_backend(App& app);

}  // namespace corvastel::platform
