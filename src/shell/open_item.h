#pragma once
#include <optional>
#include <string>

namespace corvastel::shell {

// Opens a page path with its default application (no verb or "open"), or
// shows its properties ("properties", exactly); false when nothing took it.
bool open_item_now(const std::string& path, const std::optional<std::string>& verb);

}  // namespace corvastel::shell
