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

class PasteList;

platform::CommandResult desk_info(platform::App& app, platform::Window& window);
platform::CommandResult get_system(platform::App& app);
platform::CommandResult cursor_over_foreign(platform::App& app);
platform::CommandResult open_item(platform::App& app, std::string path,
                                  std::optional<std::string> verb);
platform::CommandResult clipboard_copy(platform::App& app, std::vector<std::string> paths,
                                       bool cut);
// One batch of a paste: `paths` from the list that clipboard_files read,
// moved into `dest_dir` when they were cut, else copied under free names.
// Answers {done, error}: the records of what it did before it stopped, and
// the failure that stopped it. A path that the list does not hold stops it
// before anything is done ("not-on-clipboard").
platform::CommandResult paste_batch(platform::App& app, const PasteList& list, std::string dest_dir,
                                    std::vector<std::string> paths);

// These answer through the responder once the clipboard's owner, the menu or
// the drag is done; the main loop serves other windows meanwhile.
void shell_menu(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                std::optional<std::string> background_of, double x, double y, bool extended,
                std::shared_ptr<platform::Responder> responder);
// Pastes every file on the clipboard; answers the records or the first
// failure.
void clipboard_paste(platform::App& app, std::string dest_dir,
                     std::shared_ptr<platform::Responder> responder);
// A paste in batches: reads the clipboard once, keeps its list in `list` and
// answers {cut, paths}, the paths in the clipboard's order (none when it
// holds no files); then each batch pastes some of them with paste_batch.
void clipboard_files(platform::App& app, std::shared_ptr<PasteList> list,
                     std::shared_ptr<platform::Responder> responder);
void start_native_drag(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                       std::shared_ptr<platform::Responder> responder);

}  // namespace corvastel::shell
