/*
 * Builds the desktop's virtual entries from kVirtualItems, in table order: the desktop's setting,
 * or else the table's default, decides whether an item is shown, and display_name then drops those
 * without a counterpart here.
 */
#include "files/virtual_items.h"

#include <optional>
#include <string>

#include "platform/desktop/file_view_settings.h"
#include "platform/desktop/trash.h"
#include "platform/os/ui_language.h"

namespace corvastel::files {
namespace {

// The item's display name, or nothing when this desktop has no such item.
// Only the Trash has a counterpart here.
std::optional<std::string> display_name(const VirtualItem& item) {
  // Compares addresses, not CLSIDs: the Trash must stay first in the table, and callers must pass
  // a reference into it, since a copy would get no name.
  if (&item != &kVirtualItems[0]) return std::nullopt;
  if (auto name = platform::trash_display_name()) return name;
  return std::string(platform::user_ui_language() == platform::UiLanguage::swedish ? "Papperskorgen"
                                                                                   : "Trash");
}

}  // namespace

std::vector<FolderEntry> virtual_desktop_items() {
  std::vector<FolderEntry> out;
  for (const auto& item : kVirtualItems) {
    const auto hidden = platform::desktop_item_hidden(item.clsid);
    // A setting of 0 overrides a default of false, any other value a default of true.
    const bool shown = hidden ? *hidden == 0 : item.shown_by_default;
    if (!shown) continue;
    auto name = display_name(item);
    if (!name) continue;
    FolderEntry entry;
    entry.path = "::" + std::string(item.clsid);
    entry.label = *name;
    entry.name = *name;
    entry.is_dir = true;
    entry.virt = true;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace corvastel::files
