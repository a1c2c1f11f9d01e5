/*
 * Tests each byte against a short list, which refuses dots and slashes; emptiness has its own test
 * because all_of accepts an empty range.
 */
#include "store/document_name.h"

#include <algorithm>

namespace corvastel::store {

bool is_valid_document_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace corvastel::store
