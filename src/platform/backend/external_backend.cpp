// End-to-end builds: windows stay empty and a test browser opens each page
// from outside with "?label=…&token=…".
#include "platform/backend/web_view_backend.h"

namespace corvastel::platform {
namespace {

class ExternalBackend final : public WebViewBackend {
 public:
  void attach(GtkWindow*, const WindowSettings&, const PageIdentity&) override {}
  const char* name() const override { return "external"; }
  // The test browser draws transparent pages correctly.
  DrawingMode drawing_mode() override { return DrawingMode::composited; }
  void set_page_opaque(GtkWindow*, bool) override {}
  bool transparent_drawn_directly() override { return false; }
  bool see_through_possible() override { return true; }
};

}  // namespace

std::unique_ptr<WebViewBackend> make_web_view_backend(App&) {
  return std::make_unique<ExternalBackend>();
}

}  // namespace corvastel::platform
