#pragma once
#include <string_view>

namespace corvastel::store {

// A document name is 1 to 64 bytes of "a"-"z", "0"-"9", "_" and "-". Only a
// valid name ever becomes part of a path.
bool is_valid_document_name(std::string_view name);

}  // namespace corvastel::store
