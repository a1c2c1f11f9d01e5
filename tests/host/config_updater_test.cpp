// The update service's settings and the checks on the build-time values.
#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/updater_settings.h"

namespace corvastel::config {
namespace {

std::string base64(std::string_view bytes) {
  // GLib allocates the text, so it is freed with g_free once the returned string has been made
  // from it.
  std::unique_ptr<gchar, decltype(&g_free)> text(
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
  return text.get();
}

// A minisign key line: the algorithm tag, an 8-byte key id and a 32-byte key.
std::string key_line(std::string_view tag = "Ed", size_t body = 40) {
  // The default is 2 + 40 = 42 bytes, the accepted length. A body of 39 or 41 gives the 41 and 43
  // byte keys in the table below, and 102 gives 104 bytes.
  return base64(std::string(tag) + std::string(body, '\x5a'));
}

// Builds the setting as it is stored: two lines of text, encoded as a whole. The key line is
// already Base64, so it ends up encoded twice.
std::string key_file(std::string_view comment_line, std::string_view key) {
  return base64(std::string(comment_line) + "\n" + std::string(key) + "\n");
}

// A std::string and not a view, because the cases below join it to other text with +.
const std::string kComment = "untrusted comment: minisign public key 5A5A5A5A5A5A5A5A";
constexpr std::string_view kEndpoint = "https://updates.example.se/corvastel/latest.json";

TEST(UpdaterSettings, BuiltInValuesAreAcceptedInTheirOrder) {
  platform::OrderedJson settings;
  // The variable is declared outside so that the value is still there after the macro's own block.
  ASSERT_NO_THROW(settings = builtin_updater_settings());
  ASSERT_EQ(settings.size(), 3u);
  auto key = settings.begin();
  // Walks the keys in stored order; each increment stands in its own statement, so the three
  // checks depend on running in this order.
  EXPECT_EQ(key.key(), "endpoints");
  EXPECT_EQ((++key).key(), "pubkey");
  EXPECT_EQ((++key).key(), "windows");
  ASSERT_EQ(settings["endpoints"].size(), 1u);
  const std::string endpoint = settings["endpoints"][0];
  EXPECT_EQ(update_endpoint_problem(endpoint), std::nullopt);
  EXPECT_EQ(update_pubkey_problem(settings["pubkey"].get<std::string>()), std::nullopt);
  EXPECT_EQ(settings["windows"].dump(), R"({"installMode":"passive"})");
}

// A nullopt from update_endpoint_problem means accepted; otherwise it carries the text that says
// what is wrong.
TEST(UpdaterSettings, EndpointMustBeAnHttpsManifestAddress) {
  struct Case {
    std::string_view endpoint;
    bool accepted;
  };
  // The path is judged, not the whole text: a query may follow "/latest.json", but the same ending
  // inside a query or fragment does not count. The file name must be a full segment in exact case,
  // so "mylatest.json" and "latest.JSON" fail. The last case has an explicit length of 27 + 1 + 12
  // = 40, because a plain literal would end at the zero byte.
  const Case cases[] = {
      {kEndpoint, true},
      {"https://updates.example.se/latest.json", true},
      {"https://updates.example.se:8443/a/b/latest.json?channel=stable", true},
      {"HTTPS://updates.example.se/latest.json", true},  // schemes ignore case
      {"http://updates.example.se/corvastel/latest.json", false},
      {"ftp://updates.example.se/latest.json", false},
      {"https://updates.example.se/corvastel/manifest.json", false},
      {"https://updates.example.se/corvastel/latest.json/", false},
      {"https://updates.example.se/corvastel/mylatest.json", false},
      {"https://updates.example.se/corvastel/latest.JSON", false},
      {"https://updates.example.se/?file=/latest.json", false},
      {"https://updates.example.se/#/latest.json", false},
      {"https:///latest.json", false},
      {"updates.example.se/latest.json", false},
      {"/latest.json", false},
      {"", false},
      {std::string_view("https://updates.example.se/\0/latest.json", 40), false},
  };
  for (const auto& c : cases) {
    const auto problem = update_endpoint_problem(c.endpoint);
    EXPECT_EQ(!problem.has_value(), c.accepted) << c.endpoint << ": " << problem.value_or("");
  }
}

TEST(UpdaterSettings, KeyMustBeAMinisignPublicKeyFile) {
  struct Case {
    std::string name;
    std::string pubkey;
    bool accepted;
  };
  // Line breaks are treated differently at the two levels. Inside the decoded text CRLF and a
  // missing final break are accepted, while a break after the outer Base64 is refused. "ED" has
  // the right length of 42 bytes and fails on its tag alone, as case counts. The rows with 41, 43
  // and 104 bytes keep the right tag and fail on their length.
  const Case cases[] = {
      {"well formed", key_file(kComment, key_line()), true},
      {"no final line break", base64(kComment + "\n" + key_line()), true},
      {"CRLF lines", base64(kComment + "\r\n" + key_line() + "\r\n"), true},
      {"bare comment prefix", key_file("untrusted comment:", key_line()), true},
      {"not Base64", "this is not a key", false},
      {"URL-safe Base64", "dW50cnVzdGVkIGNvbW1lbnQ-_", false},
      {"empty", "", false},
      {"outer text wrapped", key_file(kComment, key_line()) + "\n", false},
      {"one line", base64(kComment + "\n"), false},
      {"key line only", base64(key_line() + "\n"), false},
      {"three lines", base64(kComment + "\n" + key_line() + "\n" + key_line() + "\n"), false},
      {"empty line between", base64(kComment + "\n\n" + key_line() + "\n"), false},
      {"trusted comment", key_file("trusted comment: minisign public key", key_line()), false},
      {"comment not first", key_file("minisign public key untrusted comment:", key_line()), false},
      {"key line not Base64", key_file(kComment, "not*base64*at*all"), false},
      {"key of 41 bytes", key_file(kComment, key_line("Ed", 39)), false},
      {"key of 43 bytes", key_file(kComment, key_line("Ed", 41)), false},
      {"other algorithm", key_file(kComment, key_line("ED")), false},
      {"secret key line", key_file(kComment, key_line("Ed", 102)), false},
  };
  for (const auto& c : cases) {
    const auto problem = update_pubkey_problem(c.pubkey);
    EXPECT_EQ(!problem.has_value(), c.accepted) << c.name << ": " << problem.value_or("");
  }
}

TEST(UpdaterSettings, UnusableValuesThrowNamingTheProblem) {
  const std::string good_key = key_file(kComment, key_line());
  // Shows that the shared key is good, so the failures below come from the endpoint.
  EXPECT_NO_THROW(updater_settings(kEndpoint, good_key));
  try {
    updater_settings("http://updates.example.se/latest.json", good_key);
    // Reached only when nothing was thrown.
    ADD_FAILURE() << "an http:// endpoint was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("https://"), std::string::npos) << error.what();
  }
  EXPECT_THROW(updater_settings("https://updates.example.se/feed.json", good_key),
               std::invalid_argument);
  // The reverse case: a good endpoint with a key text that has a comment line and no key.
  EXPECT_THROW(updater_settings(kEndpoint, base64("untrusted comment: x\n")),
               std::invalid_argument);
}

TEST(UpdaterSettings, KeepsTheGivenValuesVerbatim) {
  const std::string key = key_file(kComment, key_line());
  const auto settings = updater_settings(kEndpoint, key);
  // Compares the whole text, which fixes the order of the keys, the compact form and the slashes
  // of the endpoint left unescaped.
  EXPECT_EQ(settings.dump(), std::string(R"({"endpoints":[")") + std::string(kEndpoint) +
                                 R"("],"pubkey":")" + key +
                                 R"(","windows":{"installMode":"passive"}})");
}

}  // namespace
}  // namespace corvastel::config
