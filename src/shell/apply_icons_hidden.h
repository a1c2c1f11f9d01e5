#pragma once

namespace corvastel {
namespace platform {
class App;
}

namespace shell {

// Hides or shows the desktop's own icon view as the icons-hidden flag says,
// then tells every page the flag with "windows-icons-hidden" (also when no
// icon view was found). Main thread.
void apply_icons_hidden(platform::App& app);

}  // namespace shell
}  // namespace corvastel
