#pragma once
// The freedesktop Trash, kept by the host itself so that every trashed item
// has a complete record: the user's home Trash for items on its device, the
// Trash at the top of the item's own file system for the others.
#include <optional>
#include <string>

namespace corvastel::files {

// Moves one item (file-system bytes, absolute, its folder already resolved by
// the kernel) to the Trash. Its record, naming where it was and when it went,
// is written whole before the item moves; when the record cannot be written
// or the item cannot move, the record goes again and the item stays where it
// was. Answers the failure's system error text, or nothing.
std::optional<std::string> trash_item(const std::string& item);

}  // namespace corvastel::files
