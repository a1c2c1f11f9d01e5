#pragma once
// Files dragged onto a window from other programs.
#include <functional>
#include <string>
#include <vector>

namespace corvastel::platform {

class Window;

enum class FileDropKind { enter, over, drop, leave };

struct FileDropEvent {
  FileDropKind kind;
  std::vector<std::string> paths;  // file-system bytes; for enter and drop
  double x = 0;                    // physical pixels of the window; not for leave
  double y = 0;
};

// The window takes drops of files ("text/uri-list") from other programs
// itself, before its content (a web view) could: the content neither sees
// them nor navigates to them. Drags that start in this program are left to
// the content. Main thread; events come on it, for the window's lifetime.
void take_file_drops(Window& window, std::function<void(FileDropEvent)> on_event);

}  // namespace corvastel::platform
