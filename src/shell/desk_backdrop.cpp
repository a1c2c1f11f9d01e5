#include "shell/desk_backdrop.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/item_image.h"
#include "platform/runtime/app.h"
#include "platform/runtime/windows.h"
#include "shell/backdrop_blur.h"
#include "shell/desk_windows.h"
#include "shell/icon_query.h"
#include "shell/picture_shrink.h"

namespace corvastel::shell {
namespace {

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

std::optional<Area> area_of(const platform::Window& window) {
  const auto position = window.inner_position();
  const auto size = window.inner_size();
  if (!position || !size) return std::nullopt;
  return Area{position->first, position->second, static_cast<int>(size->first),
              static_cast<int>(size->second)};
}

platform::PathAnswer not_found() { return {404, {{"Content-Type", "text/plain"}}, "not found"}; }

// The page stretches the glass over its whole window, and a blur of σ
// pixels leaves nothing that a picture with one pixel for every σ / 5 would
// not hold: blurred at that size, it draws the same and is decoded in the
// page's process at a sixteenth of the memory (0.5 MB at 1920 × 1080, not
// 8 MB), and blurred and encoded here in a sixteenth of the time.
int glass_shrink(double sigma) { return std::max(1, static_cast<int>(sigma / 5)); }

std::string picture_address(const platform::Window& window, uint64_t version, bool glass) {
  return std::string(kBackdropPrefix) + "?w=" + window.label() + "&b=" + (glass ? "1" : "0") +
         "&v=" + std::to_string(version);
}

}  // namespace

void DeskBackdrop::follow(platform::App& app) {
  app_ = &app;
  watch_ = std::make_unique<platform::RootBackgroundWatch>([this] {
    version_.fetch_add(1);
    app_->emit(std::string(kBackdropEvent), platform::OrderedJson::object());
  });
}

void DeskBackdrop::serve(const std::string& query,
                         std::shared_ptr<platform::PathResponder> responder) const {
  const auto label = query_param(query, 'w');
  platform::Window* window =
      app_ && label && is_desk_label(*label) ? app_->windows().get(*label) : nullptr;
  const auto area = window ? area_of(*window) : std::nullopt;
  auto picture =
      area ? platform::root_background(area->x, area->y, area->width, area->height) : std::nullopt;
  if (!picture) return responder->answer(not_found());
  const bool glass = query_param(query, 'b') == "1";
  const double scale = window->scale_factor();
  // Blurring and encoding a screenful takes tens of milliseconds: off the
  // main thread.
  app_->runtime().spawn([picture = std::move(*picture), glass, scale, responder]() mutable {
    if (glass) {
      const double sigma = kGlassBlur * scale;
      const int shrink = glass_shrink(sigma);
      shrink_picture(picture, shrink);
      blur_and_saturate(picture, sigma / shrink, kGlassSaturation);
    }
    auto png = platform::encode_png(picture.rgba, static_cast<int>(picture.width),
                                    static_cast<int>(picture.height));
    if (!png) return responder->answer(not_found());
    // The address carries the picture's version, so an answer never goes stale.
    responder->answer({200,
                       {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=31536000"}},
                       std::move(*png)});
  });
}

std::shared_ptr<DeskBackdrop> try_desk_backdrop(const platform::StateRegistry& states) {
  return states.try_state<DeskBackdrop>();
}

platform::PathRoute backdrop_route(std::shared_ptr<DeskBackdrop> backdrop) {
  return {std::string(kBackdropPrefix),
          [backdrop](std::string query, std::shared_ptr<platform::PathResponder> responder) {
            backdrop->serve(query, std::move(responder));
          }};
}

platform::CommandResult desk_backdrop(platform::App& app, const DeskBackdrop& backdrop,
                                      platform::Window& window) {
  const platform::DrawingMode mode = app.windows().drawing_mode();
  const auto area = area_of(window);
  const bool published = area && platform::root_background(area->x, area->y, 1, 1).has_value();
  const uint64_t version = backdrop.version();
  platform::OrderedJson out = platform::OrderedJson::object();
  out["mode"] = std::string(platform::drawing_mode_name(mode));
  out["see_through"] = !app.windows().transparent_drawn_directly();
  out["picture"] = published ? platform::OrderedJson(picture_address(window, version, false))
                             : platform::OrderedJson(nullptr);
  out["glass"] = published ? platform::OrderedJson(picture_address(window, version, true))
                           : platform::OrderedJson(nullptr);
  return out;
}

platform::CommandResult set_desk_opaque(platform::App& app, platform::Window& window, bool opaque) {
  app.windows().set_page_opaque(window, opaque);
  return platform::OrderedJson(nullptr);
}

}  // namespace corvastel::shell
