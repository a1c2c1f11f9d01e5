#pragma once
// Semantic versions ("1.2.3", "1.2.3-beta.1+build.5").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::config {

struct SemanticVersion {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::string pre_release;  // without the leading "-"; empty when there is none
  std::string build;        // without the leading "+"; empty when there is none

  bool operator==(const SemanticVersion&) const = default;
};

// The version that the text spells, or nothing when it is not a semantic
// version (leading zeros, empty parts, signs, spaces and the like).
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence: negative when a comes before b, 0 when they rank equal (build
// metadata does not count), positive when a comes after b.
int compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace corvastel::config
