/*
 * Builds and checks the three-word comment that ties an update package to one version and
 * platform. release_problem splits the comment, compares product, platform and version in turn,
 * then asks is_newer, and returns the first mismatch as text. It works on the comment's text
 * alone, so the signature has to be verified separately.
 */
#include "app/signed_release.h"

#include "config/semantic_version.h"

namespace corvastel::app {
namespace {

constexpr std::string_view kProduct = "corvastel";

}  // namespace

std::string release_comment(std::string_view version, std::string_view platform) {
  return std::string(kProduct) + " " + std::string(version) + " " + std::string(platform);
}

bool is_newer(std::string_view offered, std::string_view running) {
  const auto a = config::parse_semantic_version(std::string(offered));
  const auto b = config::parse_semantic_version(std::string(running));
  return a && b && config::compare_precedence(*a, *b) > 0;
}

std::optional<std::string> release_problem(std::string_view trusted_comment,
                                           std::string_view offered, std::string_view running,
                                           std::string_view platform) {
  // Exactly three words, one space apart: nothing may ride along unread.
  const size_t first = trusted_comment.find(' ');
  // npos is carried over when there is no first space, so one test below covers both missing
  // spaces.
  const size_t second =
      first == std::string_view::npos ? first : trusted_comment.find(' ', first + 1);
  if (second == std::string_view::npos ||
      trusted_comment.find(' ', second + 1) != std::string_view::npos ||
      trusted_comment.substr(0, first) != kProduct) {
    return "the package's signature names no release (its trusted comment is \"" +
           std::string(trusted_comment) + "\")";
  }
  // In "corvastel 0.2.0 linux-x86_64" the spaces are at 9 and 15: the version is the 5 characters
  // from 10, the platform starts at 16.
  const std::string_view version = trusted_comment.substr(first + 1, second - first - 1);
  const std::string_view signed_platform = trusted_comment.substr(second + 1);
  if (signed_platform != platform)
    return "the package is signed for " + std::string(signed_platform) + ", not " +
           std::string(platform);
  if (version != offered)
    return "the package is signed as version " + std::string(version) + ", not the offered " +
           std::string(offered);
  // An equal version is refused too, as is one that does not parse, even when it matches the
  // offer.
  if (!is_newer(version, running))
    return "the signed version " + std::string(version) + " is not newer than " +
           std::string(running);
  return std::nullopt;
}

}  // namespace corvastel::app
