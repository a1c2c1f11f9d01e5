#pragma once
// The desktop and shell commands, as the dispatcher calls them once their
// arguments are read.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/invocation.h"

namespace corvastel::platform {
class App;
class Window;
}  // namespace corvastel::platform

namespace corvastel::shell {

platform::CommandResult desk_info(platform::App& app, platform::Window& window);
platform::CommandResult get_system(platform::App& app);
platform::CommandResult cursor_over_foreign(platform::App& app);
platform::CommandResult open_item(platform::App& app, std::string path,
                                  std::optional<std::string> verb);
platform::CommandResult clipboard_copy(platform::App& app, std::vector<std::string> paths,
                                       bool cut);

// These answer through the responder once the clipboard's owner, the menu or
// the drag is done; the main loop serves other windows meanwhile.
void shell_menu(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                std::optional<std::string> background_of, double x, double y, bool extended,
                std::shared_ptr<platform::Responder> responder);
// Without `only`, pastes every file on the clipboard and answers the records
// or the first failure. With `only` (some of the clipboard's paths, in the
// order to paste them), pastes those and answers {done, error}: the records
// of what it did before it stopped, and the failure that stopped it. A path
// that is not on the clipboard now (another program took it meanwhile)
// stops it before anything is done: the clipboard's own list is what may be
// pasted.
void clipboard_paste(platform::App& app, std::string dest_dir,
                     std::optional<std::vector<std::string>> only,
                     std::shared_ptr<platform::Responder> responder);
// What a paste would take: {cut, paths}, the paths in the clipboard's order;
// no paths when it holds no files.
void clipboard_files(platform::App& app, std::shared_ptr<platform::Responder> responder);
void start_native_drag(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                       std::shared_ptr<platform::Responder> responder);

}  // namespace corvastel::shell
