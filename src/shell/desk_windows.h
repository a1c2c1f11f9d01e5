#pragma once
#include <string>

#include "platform/runtime/app.h"

namespace corvastel::shell {

// Destroys every desk window and makes one per monitor, labelled "desk-" and
// the monitor's index, placed on the monitor's work area, shown and attached
// to the desktop. A window that cannot be made leaves its index unused.
// Main thread.
void create_desk_windows(platform::App& app);

// Posted by the monitor thread when the monitors change: the windows are made
// again, then the icons-hidden state is applied.
void on_monitors_changed(platform::App& app);

// Posted by the monitor thread when another client's desktop window appears
// or is replaced (`desktop_changed`: every desk window is attached again) or
// when the desktop's icons have come back; applies the icons-hidden state.
void reattach_desk_windows(platform::App& app, bool desktop_changed);

// Makes the window transient for the other client's desktop window and puts
// it at the bottom; without such a window it stays as it is. Main thread.
void attach_to_desktop(platform::Window& window);

// Labels of desk windows: at least five characters, beginning with "desk-".
bool is_desk_label(const std::string& label);

}  // namespace corvastel::shell
