// The bridge's first check: one exact Host, a request target that names no
// other host, and the token from a header, the page's cookie, or (for page
// loads only) the address.
#include <gtest/gtest.h>

#include "platform/bridge/request_auth.h"
#include "platform/bridge/token.h"

namespace corvastel::platform {
namespace {

constexpr std::string_view kHost = "127.0.0.1:4242";
const std::string kToken(64, 'a');
// Same length as the real token and different only in its last character, so neither a length
// check nor a comparison of the beginning would tell them apart.
const std::string kWrong = std::string(63, 'a') + "b";

// One request and the decision expected for it. The facts are filled by position: method, host,
// header token, cookie header, token from the address, then the number of Host headers and the
// host named in the target. Cases that leave out the last two rely on their defaults.
struct AuthCase {
  const char* name;
  RequestFacts facts;
  bool allowed;
  TokenSource source;
};

class BridgeRequestAuth : public ::testing::TestWithParam<AuthCase> {};

TEST_P(BridgeRequestAuth, Decides) {
  const auto decision = authorize_request(GetParam().facts, kHost, kToken);
  EXPECT_EQ(decision.allowed, GetParam().allowed);
  EXPECT_EQ(decision.source, GetParam().source);
}

// The token sits between two other cookies, so it has to be picked out by name.
const std::string kCookie = "theme=dark; corvastel_token=" + kToken + "; x=1";
const std::string kWrongCookie = "corvastel_token=" + kWrong;

INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeRequestAuth,
    ::testing::Values(
        AuthCase{"HeaderToken", {"POST", kHost, kToken, {}, {}}, true, TokenSource::Header},
        AuthCase{"CookieToken", {"GET", kHost, {}, kCookie, {}}, true, TokenSource::Cookie},
        AuthCase{"QueryTokenOnGet", {"GET", kHost, {}, {}, kToken}, true, TokenSource::Query},
        AuthCase{"QueryTokenOnPost", {"POST", kHost, {}, {}, kToken}, false, TokenSource::None},
        AuthCase{"NoToken", {"GET", kHost, {}, {}, {}}, false, TokenSource::None},
        AuthCase{"WrongHeader", {"POST", kHost, kWrong, {}, {}}, false, TokenSource::None},
        AuthCase{"WrongCookie", {"GET", kHost, {}, kWrongCookie, {}}, false, TokenSource::None},
        AuthCase{"ShortToken", {"POST", kHost, "aaaa", {}, {}}, false, TokenSource::None},
        AuthCase{"NoHost", {"POST", {}, kToken, {}, {}}, false, TokenSource::None},
        AuthCase{"Localhost", {"POST", "localhost:4242", kToken, {}, {}}, false, TokenSource::None},
        AuthCase{"OtherPort", {"POST", "127.0.0.1:4243", kToken, {}, {}}, false, TokenSource::None},
        AuthCase{"HostWithSuffix",
                 {"POST", "127.0.0.1:42420", kToken, {}, {}},
                 false,
                 TokenSource::None},
        AuthCase{"TwoHostHeaders", {"POST", kHost, kToken, {}, {}, 2}, false, TokenSource::None},
        AuthCase{
            "NoHostHeaderCounted", {"POST", kHost, kToken, {}, {}, 0}, false, TokenSource::None},
        AuthCase{
            "TargetNamesUs", {"POST", kHost, kToken, {}, {}, 1, kHost}, true, TokenSource::Header},
        AuthCase{"TargetNamesAnotherHost",
                 {"POST", kHost, kToken, {}, {}, 1, "evil.example"},
                 false,
                 TokenSource::None},
        AuthCase{"TargetWithoutPort",
                 {"POST", kHost, kToken, {}, {}, 1, "127.0.0.1"},
                 false,
                 TokenSource::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the form, 64 lowercase hex digits, and that two calls give different tokens.
TEST(BridgeToken, IsFreshRandomHex) {
  const std::string a = make_token();
  const std::string b = make_token();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(token_equals(a, a));
  // Two empty strings do not count as equal, so a missing token cannot match an empty one.
  EXPECT_FALSE(token_equals("", ""));
}

TEST(BridgeCookie, ReadsOneValueAmongMany) {
  // Spaces around a pair are ignored, both before the name and before the semicolon.
  EXPECT_EQ(cookie_value(" a=1 ;corvastel_token=xyz", "corvastel_token"), "xyz");
  // The whole name must match: "corvastel_tokenx" only begins with the wanted one, so nothing is
  // found.
  EXPECT_EQ(cookie_value("corvastel_tokenx=1", "corvastel_token"), std::nullopt);
  EXPECT_EQ(cookie_value("", "corvastel_token"), std::nullopt);
}

}  // namespace
}  // namespace corvastel::platform
