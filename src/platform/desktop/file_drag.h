#pragma once
// Dragging files out of a window into other programs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvastel::platform {

class Window;

// True while the primary pointer button is held down.
bool primary_button_down();

// A drag under way; expires when the drag is over.
struct FileDrag;

// Starts the desktop's drag of the files (file-system bytes) from the
// window, offering "text/uri-list" for copying only. Returns at once;
// `ended` runs on the main thread when the drag is over, dropped or not, or
// the window went meanwhile (at once when no drag could start).
std::weak_ptr<FileDrag> start_file_drag(Window& window, const std::vector<std::string>& paths,
                                        std::function<void()> ended);

// Puts the PNG image under the pointer of a drag still under way; does
// nothing when it has ended or the bytes do not decode. Main thread.
void set_file_drag_image(const std::weak_ptr<FileDrag>& drag, const std::string& png);

}  // namespace corvastel::platform
