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

}  // namespace corvastel::shell
