#pragma once
// Where a page path leads as an address the desktop's programs open.
#include <string>

namespace corvastel::shell {

// A file's "file://" address, the place of a "::" item, or "" when the item
// has no place here.
std::string item_location(const std::string& path);

}  // namespace corvastel::shell
