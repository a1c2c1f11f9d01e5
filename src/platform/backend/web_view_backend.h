#pragma once
// What a window shows: the product's backend puts a WebKitGTK web view with
// the page into it; the end-to-end backend leaves the window empty and lets
// a test browser open the page from outside.
#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/windows.h"

namespace corvastel::platform {

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual void attach(GtkWindow* window, const WindowSettings& settings,
                      const PageIdentity& page) = 0;
  virtual const char* name() const = 0;
};

class App;

// Defined by whichever backend the executable is linked with. The backend
// hands what its pages call to the application.
std::unique_ptr<WebViewBackend> make_web_view_backend(App& app);

}  // namespace corvastel::platform
