#include "shell/shell_items.h"

#include "files/virtual_items.h"
#include "platform/os/unicode_case.h"

namespace corvastel::shell {
namespace {

// In the order of the desktop's virtual items.
constexpr ShellItem kItems[] = {
    {"user-trash", "trash:///"},           // Recycle Bin: the Trash
    {"computer", "computer:///"},          // This PC
    {"user-home", "~"},                    // the user's files
    {"network-workgroup", "network:///"},  // Network
    {"preferences-system", ""},            // Control Panel: no counterpart here
};
static_assert(std::size(kItems) == std::size(files::kVirtualItems));

}  // namespace

bool is_shell_path(std::string_view path) { return path.starts_with("::"); }

std::optional<ShellItem> shell_item(std::string_view path) {
  if (!is_shell_path(path)) return std::nullopt;
  const std::string_view clsid = path.substr(2);
  for (size_t i = 0; i < std::size(kItems); ++i) {
    if (platform::unicode_lower(clsid) == platform::unicode_lower(files::kVirtualItems[i].clsid))
      return kItems[i];
  }
  return std::nullopt;
}

}  // namespace corvastel::shell
