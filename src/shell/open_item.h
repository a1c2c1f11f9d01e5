#pragma once
#include <optional>
#include <string>

namespace corvastel::shell {

// A desktop entry file, which the desktop starts as a program (a launcher).
bool is_launcher(const std::string& path);
// Whether the launcher at `file` (file-system bytes) may start its program:
// a regular file that its user may execute.
bool trusted_launcher(const std::string& file);
// The folder that holds the item (file-system bytes); "" for "::" items.
std::string item_folder(const std::string& path);

// Opens a page path with its default application (no verb or "open"), or
// shows its properties ("properties", exactly); false when nothing took it.
// A launcher starts its program when trusted and answers false otherwise;
// programs run in the item's folder.
bool open_item_now(const std::string& path, const std::optional<std::string>& verb);

}  // namespace corvastel::shell
