// Dragging desk items out into other programs with the desktop's own drag.
#include <stdlib.h>

#include <memory>

#include "platform/desktop/file_drag.h"
#include "platform/desktop/item_image.h"
#include "platform/os/os_name.h"
#include "platform/runtime/app.h"
#include "platform/runtime/main_thread.h"
#include "shell/shell_commands.h"
#include "shell/shell_icon.h"
#include "shell/shell_items.h"

namespace corvastel::shell {
namespace {

inline constexpr int kDragImageSize = 64;

struct FreeDeleter {
  void operator()(char* p) const noexcept { ::free(p); }
};

// Every item's canonical path, or nothing when one of them does not exist.
std::optional<std::vector<std::string>> canonical_paths(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& path : paths) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    std::unique_ptr<char, FreeDeleter> real(
        ::realpath(platform::os_name_from_text(path).c_str(), nullptr));
    if (!real) return std::nullopt;
    out.emplace_back(real.get());
  }
  return out;
}

}  // namespace

void start_native_drag(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                       std::shared_ptr<platform::Responder> responder) {
  std::vector<std::string> files;
  for (const auto& path : paths) {
    if (!is_shell_path(path)) files.push_back(path);
  }
  if (files.empty() || !platform::primary_button_down()) return responder->resolve(nullptr);
  const auto canonical = canonical_paths(files);
  if (!canonical) return responder->resolve(nullptr);
  const auto drag = platform::start_file_drag(
      window, *canonical, [responder = std::move(responder)] { responder->resolve(nullptr); });
  if (drag.expired()) return;
  // The image is the first item's, a virtual item included. A picture may be
  // large: it is made on a worker, and the drag shows it once it is ready,
  // if the drag still goes on.
  app.runtime().spawn([drag, first = paths.front(), theme = platform::icon_theme_name()] {
    auto image = shell_icon_png(first, kDragImageSize, false, theme);
    if (!image) return;
    platform::post_to_main(
        [drag, png = std::move(*image)] { platform::set_file_drag_image(drag, png); });
  });
}

}  // namespace corvastel::shell
