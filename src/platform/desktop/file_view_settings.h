#pragma once
// The desktop's settings for how files are shown, read afresh at each call.
// A setting that this desktop does not have reads as absent.
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvastel::platform {

// Whether known file extensions are hidden: 0 shown, other values hidden.
// Linux file views show every name in full, so this answers 0.
std::optional<uint32_t> hide_file_extensions();

// Whether the desktop hides one of its shell items, named by its CLSID text:
// 0 shown, other values hidden. No Linux desktop keeps such a setting.
std::optional<uint32_t> desktop_item_hidden(std::string_view clsid);

}  // namespace corvastel::platform
