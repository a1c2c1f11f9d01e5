#pragma once
// What the desk page needs to draw the desktop it sits on: the drawing mode
// of its web view, the desktop picture under its window (sharp, and as the
// fences' glass shows it), and word when that picture changes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/invocation.h"
#include "platform/runtime/path_handler.h"
#include "platform/runtime/state_registry.h"
#include "platform/x11/root_background.h"

namespace corvastel::platform {
class App;
class Window;
}  // namespace corvastel::platform

namespace corvastel::shell {

inline constexpr std::string_view kBackdropPrefix = "/deskbackdrop/";
inline constexpr std::string_view kBackdropEvent = "desk-backdrop";
// The fences' glass: a backdrop blur of 22 px and saturation 1.5.
inline constexpr double kGlassBlur = 22;
inline constexpr double kGlassSaturation = 1.5;

class DeskBackdrop {
 public:
  // Main thread, once the display is open: follows the desktop background
  // and emits "desk-backdrop" to every page when it changes.
  void follow(platform::App& app);
  // The bridge route's handler (main thread): "w=<desk window>&b=0|1&v=<n>"
  // answers the picture under that window, blurred as glass when b is 1 (at
  // a fraction of the window's size, as the page stretches it), as a PNG;
  // 404 before follow(), for another window or without a picture.
  void serve(const std::string& query, std::shared_ptr<platform::PathResponder> responder) const;
  uint64_t version() const { return version_.load(); }

 private:
  platform::App* app_ = nullptr;  // set by follow(); the application outlives this
  std::atomic<uint64_t> version_{1};
  std::unique_ptr<platform::RootBackgroundWatch> watch_;
};

std::shared_ptr<DeskBackdrop> try_desk_backdrop(const platform::StateRegistry& states);

// The bridge route of the pictures.
platform::PathRoute backdrop_route(std::shared_ptr<DeskBackdrop> backdrop);

// desk_backdrop: { mode: "composited" | "direct", see_through, picture,
// glass } for the calling window; `see_through` is false where a page that
// is not opaque would still be drawn directly; the two addresses are null
// while no desktop picture is published.
platform::CommandResult desk_backdrop(platform::App& app, const DeskBackdrop& backdrop,
                                      platform::Window& window);
// set_desk_opaque: the calling window's page says whether it now covers
// every pixel opaquely.
platform::CommandResult set_desk_opaque(platform::App& app, platform::Window& window, bool opaque);

}  // namespace corvastel::shell

namespace corvastel::platform {
template <>
struct StateName<shell::DeskBackdrop> {
  static constexpr std::string_view value = "corvastel::shell::DeskBackdrop";
};
}  // namespace corvastel::platform
