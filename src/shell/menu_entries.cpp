/*
 * Builds the menus as lists of labelled ids in Swedish or English, and narrows a selection to
 * items of one folder. Every label comes from one table through entry, so the name of a new folder
 * matches its menu text. An id made here for an application is taken back to its verb by verb_of.
 */
#include "shell/menu_entries.h"

#include <optional>

#include "files/path_text.h"
#include "shell/shell_items.h"

namespace corvastel::shell {
namespace {

struct Label {
  std::string_view id;
  const char* sv;
  const char* en;
};

constexpr Label kLabels[] = {
    {verb::kOpen, "Öppna", "Open"},
    {verb::kOpenWith, "Öppna med", "Open With"},
    {verb::kCut, "Klipp ut", "Cut"},
    {verb::kCopy, "Kopiera", "Copy"},
    {verb::kRename, "Byt namn", "Rename"},
    {verb::kDelete, "Flytta till papperskorgen", "Move to Trash"},
    {verb::kProperties, "Egenskaper", "Properties"},
    {verb::kPaste, "Klistra in", "Paste"},
    {verb::kNewFolder, "Ny mapp", "New folder"},
    {verb::kExplore, "Öppna i filhanteraren", "Open in File Manager"},
};

platform::PopupItem entry(std::string_view id, bool swedish) {
  for (const auto& label : kLabels) {
    if (label.id == id) return {std::string(id), swedish ? label.sv : label.en, {}};
  }
  // An id without a row in the table is shown as its own label.
  return {std::string(id), std::string(id), {}};
}

// The folder in comparable form, or nothing for a path without a parent. Both branches go through
// path_key, so a virtual item and a file on the desktop compare equal.
std::optional<std::string> folder_of(const std::string& path, const std::string& desktop_dir) {
  if (is_shell_path(path)) return files::path_key(desktop_dir);
  const auto parent = files::parent_path(path);
  if (!parent) return std::nullopt;
  return files::path_key(*parent);
}

}  // namespace

std::vector<platform::PopupItem> selection_menu(bool has_files,
                                                const std::vector<OpenWithChoice>& apps,
                                                bool swedish) {
  std::vector<platform::PopupItem> items{entry(verb::kOpen, swedish)};
  if (!apps.empty()) {
    platform::PopupItem open_with = entry(verb::kOpenWith, swedish);
    // The parent only holds the submenu, so it carries no id; the children's ids name the
    // application, as in "openwith:" followed by its id.
    open_with.id.clear();
    for (const auto& app : apps)
      open_with.children.push_back({std::string(verb::kOpenWith) + ":" + app.id, app.name, {}});
    items.push_back(std::move(open_with));
  }
  if (has_files) {
    for (const auto id : {verb::kCut, verb::kCopy, verb::kRename, verb::kDelete})
      items.push_back(entry(id, swedish));
  }
  items.push_back(entry(verb::kProperties, swedish));
  return items;
}

std::vector<platform::PopupItem> background_menu(bool swedish) {
  return {entry(verb::kPaste, swedish), entry(verb::kNewFolder, swedish),
          entry(verb::kExplore, swedish), entry(verb::kProperties, swedish)};
}

std::string new_folder_name(bool swedish) { return entry(verb::kNewFolder, swedish).label; }

// The result may view the caller's text, so `id` must outlive it. The prefix includes the colon; a
// bare "openwith" is returned unchanged.
std::string_view verb_of(std::string_view id) {
  const std::string prefix = std::string(verb::kOpenWith) + ":";
  return id.starts_with(prefix) ? verb::kOpenWith : id;
}

std::vector<std::string> menu_items(const std::vector<std::string>& paths,
                                    const std::function<bool(const std::string&)>& exists,
                                    const std::string& desktop_dir) {
  std::vector<std::string> kept;
  std::optional<std::string> folder;
  for (const auto& path : paths) {
    if (!exists(path)) continue;
    const auto own = folder_of(path, desktop_dir);
    if (!own) continue;
    // The first item that exists and has a folder decides, not simply the first path. With /a/x
    // missing, the list /a/x, /b/y, /a/z settles on /b and keeps only /b/y.
    if (!folder) folder = own;
    if (*own == *folder) kept.push_back(path);
  }
  return kept;
}

}  // namespace corvastel::shell
