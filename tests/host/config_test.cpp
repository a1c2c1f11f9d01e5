// The built-in identity, the helpers it rests on, and the assembled record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "config/base64.h"
#include "config/generate_context.h"
#include "config/identity.h"
#include "config/semantic_version.h"

namespace corvastel::config {
namespace {

TEST(ConfigIdentity, NamesTheProductAndItsDataFolder) {
  const Identity id = identity();
  EXPECT_EQ(id.product_name, "Corvastel");
  EXPECT_EQ(id.version, "0.1.0");
  EXPECT_EQ(id.identifier, "se.tuvsen.corvastel");
  EXPECT_EQ(id.package.name, "Corvastel");
  // The parentheses keep the macro from taking the commas inside the braces as separators between
  // its arguments. The last two fields, pre-release and build, are empty.
  EXPECT_EQ(id.package.version, (SemanticVersion{0, 1, 0, "", ""}));
  EXPECT_EQ(id.package.description, "Corvastel");
  EXPECT_EQ(id.package.lower_case_name, "corvastel");
  EXPECT_EQ(id.package.authors, std::vector<std::string>{"Tuvsen"});
}

// A text and the version it stands for; nullopt means that it must be refused.
struct VersionCase {
  std::string_view text;
  std::optional<SemanticVersion> expected;
};

TEST(ConfigSemanticVersion, ParsesOnlySemanticVersions) {
  // Leading zeros are refused in the three numbers and in a numeric pre-release part ("01"), but
  // allowed in build data ("007"). Only the first hyphen separates, so "rc-1" stays whole. The
  // twenty nines exceed the largest 64-bit number, 18446744073709551615, and must be refused
  // rather than wrapped.
  const VersionCase cases[] = {
      {"0.1.0", SemanticVersion{0, 1, 0, "", ""}},
      {"10.20.30", SemanticVersion{10, 20, 30, "", ""}},
      {"1.0.0-beta.1", SemanticVersion{1, 0, 0, "beta.1", ""}},
      {"1.0.0-rc-1+build.007", SemanticVersion{1, 0, 0, "rc-1", "build.007"}},
      {"1.0.0+20240101", SemanticVersion{1, 0, 0, "", "20240101"}},
      {"", std::nullopt},
      {"1", std::nullopt},
      {"1.0", std::nullopt},
      {"1.0.0.0", std::nullopt},
      {"01.0.0", std::nullopt},
      {"1.00.0", std::nullopt},
      {"v1.0.0", std::nullopt},
      {"1.0.0 ", std::nullopt},
      {"-1.0.0", std::nullopt},
      {"1..0", std::nullopt},
      {"1.0.0-", std::nullopt},
      {"1.0.0-beta..1", std::nullopt},
      {"1.0.0-01", std::nullopt},
      {"1.0.0+", std::nullopt},
      {"1.0.0-be_ta", std::nullopt},
      {"99999999999999999999.0.0", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_semantic_version(c.text), c.expected) << '"' << c.text << '"';
  }
}

// A text and the bytes it decodes to. The empty text is valid and gives no bytes, which differs
// from nullopt, a refusal.
struct Base64Case {
  std::string_view text;
  std::optional<std::string> expected;
};

TEST(ConfigBase64, DecodesOnlyCanonicalStandardText) {
  // "Zg==" is "f": Z is 25 (011001) and g is 32 (100000), giving the eight bits 01100110 and four
  // spare zeros. In "Zh==" h is 33, so a spare bit is set and the text is not canonical. Expected
  // strings with unusual bytes carry an explicit length; without it "\0" would be an empty string.
  const Base64Case cases[] = {
      {"", std::string()},
      {"Zg==", std::string("f")},
      {"Zm8=", std::string("fo")},
      {"Zm9v", std::string("foo")},
      {"Zm9vYmFy", std::string("foobar")},
      {"+/+/", std::string("\xfb\xff\xbf", 3)},
      {"AA==", std::string("\0", 1)},
      {"Zg", std::nullopt},    // padding missing
      {"Zg=", std::nullopt},   // length not a multiple of four
      {"Z===", std::nullopt},  // too much padding
      {"====", std::nullopt},
      {"Zh==", std::nullopt},    // bits left over in the last group
      {"Zm=v", std::nullopt},    // padding inside
      {"Zm9v\n", std::nullopt},  // white space
      {"Zm 9v", std::nullopt},
      {"-_-_", std::nullopt},  // URL-safe alphabet
      {"Zm9v====", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_base64(c.text);
    // Refusals are settled here, so the comparison below never dereferences an empty expected
    // value.
    if (!c.expected) {
      EXPECT_FALSE(decoded.has_value()) << '"' << c.text << '"';
      continue;
    }
    ASSERT_TRUE(decoded.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.expected) << '"' << c.text << '"';
  }
}

// Looks at one or more values from each part, enough to see that the part was put into the record;
// the parts have detailed tests of their own.
TEST(ConfigContext, CarriesEveryBuiltInValue) {
  const platform::Context context = generate_context();
  EXPECT_EQ(context.product_name, "Corvastel");
  EXPECT_EQ(context.version, "0.1.0");
  EXPECT_EQ(context.identifier, "se.tuvsen.corvastel");
  // at() throws when a key is missing, which fails the test instead of comparing with a null
  // value.
  EXPECT_EQ(context.updater.at("windows").at("installMode"), "passive");
  EXPECT_TRUE(context.grant.operation_allowed("settings", "app:version"));
  // The pointer is dereferenced right after, so a missing asset table has to end the test here.
  ASSERT_NE(context.assets, nullptr);
  EXPECT_TRUE(context.assets->contains("/index.html"));
  EXPECT_FALSE(context.assets->script_hashes().empty());
  ASSERT_TRUE(context.default_window_icon.has_value());
  EXPECT_EQ(context.default_window_icon->width, 32u);
  EXPECT_EQ(context.default_window_icon->height, 32u);
}

}  // namespace
}  // namespace corvastel::config
