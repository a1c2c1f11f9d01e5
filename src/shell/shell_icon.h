#pragma once
// The desktop's image of an item as PNG bytes.
#include <optional>
#include <string>

namespace corvastel::shell {

// The image of a file, folder or "::" item (a page path), at most
// size x size pixels: a thumbnail unless `icon_only`, else its icon. Absent
// on every failure. `theme` names the icon theme off the main thread.
std::optional<std::string> shell_icon_png(const std::string& path, int size, bool icon_only,
                                          const std::string& theme = {});

// Whether the thumbnail of the file at `path` (a page path) is a picture
// that only a process with limits draws (shell_icon_png shows its type's
// icon instead).
bool picture_drawn_apart(const std::string& path);

// That picture drawn by such a process, at most size x size pixels, as PNG
// bytes; its type's icon when it cannot be drawn within the limits.
std::optional<std::string> picture_apart_png(const std::string& path, int size,
                                             const std::string& theme = {});

}  // namespace corvastel::shell
