/*
 * Builds the product's identity around the version string of this build. The text is parsed first,
 * so a malformed version throws before any record exists; on success the record carries both the
 * text and its parsed form.
 */
#include "config/identity.h"

#include <stdexcept>

#include "config/build_version.h"

namespace corvastel::config {

Identity identity() {
  const std::string version(build_version());
  auto parsed = parse_semantic_version(version);
  if (!parsed) {
    throw std::invalid_argument("the built-in version \"" + version +
                                "\" is not a semantic version");
  }
  return Identity{
      .product_name = "Corvastel",
      .version = version,
      .identifier = "se.tuvsen.corvastel",
      .package =
          PackageInfo{
              .name = "Corvastel",
              .version = std::move(*parsed),
              .description = "Corvastel",
              .lower_case_name = "corvastel",
              .authors = {"Tuvsen"},
          },
  };
}

}  // namespace corvastel::config
