#pragma once
// The shell items that may stand on the desktop beside its files.
#include <string_view>
#include <vector>

#include "files/folder_entry.h"

namespace corvastel::files {

struct VirtualItem {
  std::string_view clsid;  // exactly as pages store it in their layout
  bool shown_by_default;
};

// In the order they are listed.
inline constexpr VirtualItem kVirtualItems[] = {
    {"{645FF040-5081-101B-9EC6-08002B30309D}", true},   // Recycle Bin: the Trash
    {"{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},  // This PC
    {"{59031a47-3f72-44a7-89c5-5595fe6b30ee}", false},  // the user's files
    {"{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", false},  // Network
    {"{5399E694-6CE5-4D6C-8FCE-1D8870FDCBA0}", false},  // Control Panel
};

// The shown items, in table order, each with the path "::" + its CLSID.
std::vector<FolderEntry> virtual_desktop_items();

}  // namespace corvastel::files
