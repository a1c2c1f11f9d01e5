#pragma once
// The desktop's clipboard (CLIPBOARD selection), main thread only.
#include <chrono>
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
// nothing when there are none or the owner has not answered by `deadline`
// (a hung program may own the clipboard). `done` runs once, on the main
// thread, possibly before this returns.
void request_clipboard(const std::string& target, std::chrono::steady_clock::time_point deadline,
                       std::function<void(std::optional<std::string>)> done);

// At exit: hands what we offer on the clipboard to the desktop's clipboard
// manager, so it can still be pasted once we have gone. Waits for the
// manager (GTK bounds the wait); does nothing without one.
void hand_clipboard_to_manager();

// A file's "file://" address from its file-system bytes; "" when none.
std::string file_uri(const std::string& path);
// The file-system bytes of a local "file://" address; nothing for others.
std::optional<std::string> path_of_file_uri(const std::string& uri);

}  // namespace corvastel::platform
