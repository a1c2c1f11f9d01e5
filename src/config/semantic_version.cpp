/*
 * Parses version text into its numeric core, pre-release and build parts, and orders two parsed
 * versions. The parser peels the parts off from the right, and what remains must be exactly three
 * numbers. compare_precedence() relies on the parser having refused empty identifiers and leading
 * zeros, and it does not look at the build part.
 */
#include "config/semantic_version.h"

#include <charconv>
#include <utility>
#include <vector>

namespace corvastel::config {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) {
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Reads one number of the core. Empty text, a sign, a leading zero as in "01" or a value beyond 64
// bits gives nothing; "0" itself passes.
std::optional<uint64_t> numeric(std::string_view text) {
  if (text.empty() || !all_digits(text)) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Yields one part more than there are separators, so "1..2" gives three parts with an empty one in
// the middle, which the callers refuse. The parts are views into the text, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Dot-separated identifiers; numeric ones of a pre-release may not have
// leading zeros, build identifiers may.
bool valid_identifiers(std::string_view text, bool numeric_rule) {
  for (auto part : split(text, '.')) {
    if (part.empty()) return false;
    for (char c : part) {
      if (!is_identifier_char(c)) return false;
    }
    if (numeric_rule && all_digits(part) && part.size() > 1 && part.front() == '0') return false;
  }
  return true;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The build part goes first because it may itself contain a dash: in "1.2.3+a-b", looking for
  // the dash first would cut inside the build.
  if (const size_t plus = text.find('+'); plus != std::string_view::npos) {
    version.build = std::string(text.substr(plus + 1));
    if (!valid_identifiers(version.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to the identifiers, so "1.0.0-rc-1" has the
  // pre-release "rc-1".
  if (const size_t dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(text.substr(dash + 1));
    if (!valid_identifiers(version.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = numeric(core[0]);
  const auto minor = numeric(core[1]);
  const auto patch = numeric(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

namespace {

int compare_identifier(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a);
  const bool b_numeric = all_digits(b);
  // Without leading zeros the longer number is the larger, so "9" ranks below "10" with no
  // conversion that could overflow. Numbers of equal length fall through to the text comparison,
  // which gives the same order as their values.
  if (a_numeric && b_numeric && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Numeric identifiers rank below alphanumeric ones.
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

int compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  for (const auto& [x, y] :
       {std::pair(a.major, b.major), std::pair(a.minor, b.minor), std::pair(a.patch, b.patch)}) {
    if (x != y) return x < y ? -1 : 1;
  }
  // A pre-release ranks below its release.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    if (a.pre_release.empty() == b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  const auto left = split(a.pre_release, '.');
  const auto right = split(b.pre_release, '.');
  for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
    if (const int order = compare_identifier(left[i], right[i]); order != 0) return order;
  }
  // All shared identifiers are equal here, so the version with more of them ranks higher: "alpha"
  // comes before "alpha.1".
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

}  // namespace corvastel::config
