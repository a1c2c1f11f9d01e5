#pragma once
// The bridge's first check on every request, made on its headers before any
// of its body is read: one Host header that is exactly our loopback address,
// a request target that names no other host, and the token.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::platform {

struct RequestFacts {
  std::string_view method;
  std::optional<std::string_view> host;
  std::optional<std::string_view> token_header;
  std::optional<std::string_view> cookie_header;
  std::optional<std::string_view> token_query;  // only honoured for GET
  size_t host_headers = 1;                      // how many Host headers came
  std::optional<std::string_view> target;       // "host[:port]" the request target names
};

enum class TokenSource { None, Header, Cookie, Query };

struct AuthDecision {
  bool allowed = false;
  TokenSource source = TokenSource::None;
};

inline constexpr std::string_view kTokenCookie = "corvastel_token";

AuthDecision authorize_request(const RequestFacts& facts, std::string_view expected_host,
                               std::string_view token);

// The value of one cookie in a Cookie header, if present.
std::optional<std::string> cookie_value(std::string_view header, std::string_view name);

}  // namespace corvastel::platform
