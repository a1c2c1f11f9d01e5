/*
 * Wraps the finished results and an optional failure in one object; both keys are present in
 * either case, so a reader need not test for them.
 */
#include "files/partly_json.h"

#include <utility>

namespace corvastel::files {

platform::OrderedJson partly_json(platform::OrderedJson done,
                                  const std::optional<Failure>& failure) {
  platform::OrderedJson out = platform::OrderedJson::object();
  out["done"] = std::move(done);
  out["error"] = failure ? platform::OrderedJson(failure->text) : platform::OrderedJson(nullptr);
  return out;
}

}  // namespace corvastel::files
