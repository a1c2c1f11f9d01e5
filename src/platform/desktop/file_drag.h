#pragma once
// Dragging files out of a window into other programs.
#include <functional>
#include <string>
#include <vector>

namespace corvastel::platform {

class Window;

// True while the primary pointer button is held down.
bool primary_button_down();

// Starts the desktop's drag of the files (file-system bytes) from the
// window, offering "text/uri-list" for copying only, with the PNG image
// under the pointer when it decodes. Returns at once; `ended` runs on the
// main thread when the drag is over, dropped or not (at once when no drag
// could start).
void start_file_drag(Window& window, const std::vector<std::string>& paths, const std::string& png,
                     std::function<void()> ended);

}  // namespace corvastel::platform
