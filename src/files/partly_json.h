#pragma once
// The page's form of an operation over several items that may stop part-way:
// {done, error}, the results of the items done and the failure's text or null.
#include <optional>

#include "files/outcome.h"
#include "platform/runtime/json.h"

namespace corvastel::files {

platform::OrderedJson partly_json(platform::OrderedJson done,
                                  const std::optional<Failure>& failure);

}  // namespace corvastel::files
