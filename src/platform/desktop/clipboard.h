#pragma once
// The desktop's clipboard (CLIPBOARD selection), main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvastel::platform {

// Takes the clipboard and offers each (target, bytes) pair until another
// program takes it. False when the clipboard refused.
bool offer_clipboard(std::vector<std::pair<std::string, std::string>> formats);

// Asks the clipboard's owner for one target; `done` gets the bytes, or
// nothing when there are none. `done` runs on the main thread, possibly
// before this returns.
void request_clipboard(const std::string& target,
                       std::function<void(std::optional<std::string>)> done);

// A file's "file://" address from its file-system bytes; "" when none.
std::string file_uri(const std::string& path);
// The file-system bytes of a local "file://" address; nothing for others.
std::optional<std::string> path_of_file_uri(const std::string& uri);

}  // namespace corvastel::platform
