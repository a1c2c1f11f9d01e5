#pragma once
// What the host's menu offers, and which of the clicked items it covers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/popup_menu.h"

namespace corvastel::shell {

// Item ids; an application of "open with" is kOpenWith + ":" + its id.
namespace verb {
inline constexpr std::string_view kOpen = "open";
inline constexpr std::string_view kOpenWith = "openwith";
inline constexpr std::string_view kCut = "cut";
inline constexpr std::string_view kCopy = "copy";
inline constexpr std::string_view kRename = "rename";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kProperties = "properties";
inline constexpr std::string_view kPaste = "paste";
inline constexpr std::string_view kNewFolder = "newfolder";
inline constexpr std::string_view kExplore = "explore";
}  // namespace verb

struct OpenWithChoice {
  std::string id;
  std::string name;
};

// For a selection: open, open with (when there are applications), and for
// files cut, copy, rename and move to trash; properties last. Virtual items
// only open and show properties.
std::vector<platform::PopupItem> selection_menu(bool has_files,
                                                const std::vector<OpenWithChoice>& apps,
                                                bool swedish);
// For a folder's background: paste, new folder, open in the file manager,
// properties.
std::vector<platform::PopupItem> background_menu(bool swedish);

// The name a folder made from the menu is given (numbered when taken): the
// entry's own text, as the desk page names the folders it makes.
std::string new_folder_name(bool swedish);

// The verb a chosen id answers: the id itself, "openwith" for applications.
std::string_view verb_of(std::string_view id);

// The clicked items the menu covers: those that exist, and of those only the
// ones in the same folder as the first (virtual items stand in the Desktop).
std::vector<std::string> menu_items(const std::vector<std::string>& paths,
                                    const std::function<bool(const std::string&)>& exists,
                                    const std::string& desktop_dir);

}  // namespace corvastel::shell
