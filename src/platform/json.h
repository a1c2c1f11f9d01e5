#pragma once
// JSON values. Documents keep their keys sorted (std::map); records that the
// host builds itself keep their declared key order.
#include <nlohmann/json.hpp>

namespace corvastel_lib::platform {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace corvastel_lib::platform
