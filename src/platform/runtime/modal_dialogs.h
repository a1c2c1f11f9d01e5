#pragma once
// A dialog that GTK runs in a loop of its own (the folder chooser's error
// box does) keeps the main loop from returning until it is answered.

namespace corvastel::platform {

// Answers every open dialog as if its window were closed, so that no nested
// loop outlives an exit request.
void close_open_dialogs();

}  // namespace corvastel::platform
