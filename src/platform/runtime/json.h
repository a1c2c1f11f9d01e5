#pragma once
// JSON values. Documents keep their keys sorted (std::map); records that the
// host builds itself keep their declared key order.
#include <nlohmann/json.hpp>
#include <string>

namespace corvastel::platform {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Compact JSON text that never throws: a string that is not valid UTF-8
// (a file name, a path from a request) is written with U+FFFD in place of
// each stray byte.
inline std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
inline std::string dump_json(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}
}  // namespace corvastel::platform
