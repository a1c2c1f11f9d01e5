#pragma once
// The monitor description that `desk_info` gives each desk page.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/json.h"
#include "platform/x11/monitors.h"

namespace corvastel::shell {

// The index in a desk window's label: "desk-" followed by an unsigned 64-bit
// decimal number and nothing else. Nothing for any other label.
std::optional<uint64_t> desk_label_index(std::string_view label);

// The DeskInfo record, keys in order: index, name, scale, width, height,
// primary, count, setup. `primary` is absent when the primary monitor is
// unknown (index 0 counts as primary then); `monitors` absent when they
// cannot be listed (count 1, setup "").
platform::OrderedJson describe_desk(
    uint64_t index, const platform::MonitorInfo& current,
    const std::optional<platform::MonitorInfo>& primary,
    const std::optional<std::vector<platform::MonitorInfo>>& monitors);

}  // namespace corvastel::shell
