/*
 * Decides from a request's headers whether it may go on, and where its token was found. The host
 * checks come first, then the token is tried in header, cookie and query; a wrong one in one place
 * does not stop the next from being tried. An empty AuthDecision is a refusal.
 */
#include "platform/bridge/request_auth.h"

#include "platform/bridge/token.h"

namespace corvastel::platform {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// In "a=1; b=x=y" the name b gives "x=y", because the pair splits at its first equals sign. The
// first of several equal names wins, and parts without an equals sign are skipped.
std::optional<std::string> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const size_t end = header.find(';');
    std::string_view pair = trim(header.substr(0, end));
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    if (trim(pair.substr(0, eq)) == name) return std::string(trim(pair.substr(eq + 1)));
  }
  return std::nullopt;
}

AuthDecision authorize_request(const RequestFacts& facts, std::string_view expected_host,
                               std::string_view token) {
  if (facts.host_headers != 1 || !facts.host || *facts.host != expected_host) return {};
  // An absolute request target ("GET http://elsewhere/ …") names its own host.
  if (facts.target && *facts.target != expected_host) return {};
  if (facts.token_header && token_equals(token, *facts.token_header))
    return {true, TokenSource::Header};
  if (facts.cookie_header) {
    if (auto value = cookie_value(*facts.cookie_header, kTokenCookie);
        value && token_equals(token, *value))
      return {true, TokenSource::Cookie};
  }
  if (facts.method == "GET" && facts.token_query && token_equals(token, *facts.token_query))
    return {true, TokenSource::Query};
  return {};
}

}  // namespace corvastel::platform
