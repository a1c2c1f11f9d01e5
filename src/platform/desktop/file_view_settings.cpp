/*
 * Both answers are constants: extensions read as shown, and any shell item's setting reads as
 * absent.
 */
#include "platform/desktop/file_view_settings.h"

namespace corvastel::platform {

std::optional<uint32_t> hide_file_extensions() { return 0; }

std::optional<uint32_t> desktop_item_hidden(std::string_view) { return std::nullopt; }

}  // namespace corvastel::platform
