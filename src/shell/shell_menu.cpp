// The host's own context menu for desk items and folder backgrounds: shown at
// the clicked point, answered with the chosen verb once it has run.
#include <sys/stat.h>

#include "files/files_commands.h"
#include "files/item_operations.h"
#include "platform/desktop/desktop_launch.h"
#include "platform/desktop/popup_menu.h"
#include "platform/desktop/user_dirs.h"
#include "platform/os/os_name.h"
#include "platform/os/ui_language.h"
#include "platform/runtime/app.h"
#include "shell/item_location.h"
#include "shell/menu_entries.h"
#include "shell/menu_point.h"
#include "shell/open_item.h"
#include "shell/shell_commands.h"
#include "shell/shell_items.h"

namespace corvastel::shell {
namespace {

// A paste started from the menu answers the menu with its verb; its own
// result goes nowhere.
class Unheard final : public platform::Responder {
 public:
  void respond(platform::CommandResult) override {}
};

bool exists(const std::string& path) {
  if (is_shell_path(path)) return shell_item(path).has_value();
  struct stat info {};
  return path.find('\0') == std::string::npos &&
         ::lstat(platform::os_name_from_text(path).c_str(), &info) == 0;
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return !path.empty() && path.find('\0') == std::string::npos &&
         ::stat(platform::os_name_from_text(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string desktop_folder() {
  return platform::text_from_os_name(platform::user_dir(platform::UserDir::desktop));
}

std::vector<OpenWithChoice> open_with_choices(const std::vector<std::string>& items) {
  std::vector<OpenWithChoice> out;
  if (items.empty() || is_shell_path(items.front())) return out;
  for (auto& app : platform::applications_for(platform::os_name_from_text(items.front())))
    out.push_back({std::move(app.id), std::move(app.name)});
  return out;
}

// Carries the chosen item out through the commands' own code.
void run_choice(platform::App& app, std::string_view id, const std::vector<std::string>& items,
                const std::string& folder, bool swedish) {
  const std::string_view verb = verb_of(id);
  if (verb == verb::kOpen) {
    for (const auto& path : items) open_item_now(path, std::nullopt);
  } else if (verb == verb::kOpenWith) {
    const std::string app_id(id.substr(verb::kOpenWith.size() + 1));
    for (const auto& path : items)
      platform::launch_application(app_id, item_location(path), item_folder(path));
  } else if (verb == verb::kCut || verb == verb::kCopy) {
    clipboard_copy(app, items, verb == verb::kCut);
  } else if (verb == verb::kDelete) {
    files::trash_items(app, items);
  } else if (verb == verb::kProperties) {
    open_item_now(items.empty() ? folder : items.front(), std::string(verb::kProperties));
  } else if (verb == verb::kPaste) {
    clipboard_paste(app, folder, std::make_shared<Unheard>());
  } else if (verb == verb::kNewFolder) {
    // Numbered when the name is taken, never over an existing item. A folder
    // that refuses it (read-only, gone) keeps what it holds; the menu answers
    // its verb all the same and the page's next listing shows the truth.
    static_cast<void>(files::make_folder(folder, new_folder_name(swedish)));
  } else if (verb == verb::kExplore) {
    const std::string location = item_location(folder);
    if (!platform::show_folder(location)) platform::launch_default(location);
  }
  // Rename is the page's to do: it is answered, not run.
}

}  // namespace

void shell_menu(platform::App& app, platform::Window& window, std::vector<std::string> paths,
                std::optional<std::string> background_of, double x, double y, bool extended,
                std::shared_ptr<platform::Responder> responder) {
  // The menu has no hidden verbs, so asking for them changes nothing.
  static_cast<void>(extended);
  const auto origin = window.inner_position();
  if (!origin) return responder->resolve(nullptr);
  const ScreenPoint at = menu_point({origin->first, origin->second}, x, y, window.scale_factor());
  const bool swedish = platform::user_ui_language() == platform::UiLanguage::swedish;

  std::vector<std::string> items;
  std::string folder;
  std::vector<platform::PopupItem> entries;
  if (!paths.empty()) {
    items = menu_items(paths, exists, desktop_folder());
    if (items.empty()) return responder->resolve(nullptr);
    const bool has_files =
        std::any_of(items.begin(), items.end(), [](const auto& p) { return !is_shell_path(p); });
    entries = selection_menu(has_files, open_with_choices(items), swedish);
  } else {
    folder = background_of ? *background_of : desktop_folder();
    if (!is_folder(folder)) return responder->resolve(nullptr);
    entries = background_menu(swedish);
  }
  platform::show_popup_menu(window, at.x, at.y, std::move(entries),
                            [&app, items = std::move(items), folder = std::move(folder), swedish,
                             responder = std::move(responder)](std::optional<std::string> chosen) {
                              if (!chosen) return responder->resolve(nullptr);
                              run_choice(app, *chosen, items, folder, swedish);
                              responder->resolve(std::string(verb_of(*chosen)));
                            });
}

}  // namespace corvastel::shell
