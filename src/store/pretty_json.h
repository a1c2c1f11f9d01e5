#pragma once
// The pretty form of a document file: one member or element a line, each
// level indented by two spaces, ": " between key and value, "{}" and "[]" when
// empty, keys in ascending byte order, strings with only the quote, the
// backslash and control characters escaped, integers in decimal, other
// numbers in the shortest text that reads back to the same double (always
// with a point or an exponent, so they stay floating-point), and no final
// line break.
#include <string>

#include "platform/runtime/json.h"

namespace corvastel::store {

std::string pretty_json(const platform::Json& value);

}  // namespace corvastel::store
