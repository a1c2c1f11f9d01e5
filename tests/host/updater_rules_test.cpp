// What the update service accepts before any package is fetched: which
// versions are updates, which addresses may be asked, which manifests are
// readable, and which installs are the user's to replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "config/semantic_version.h"
#include "platform/updater/http_get.h"
#include "platform/updater/package_file.h"
#include "platform/updater/update_manifest.h"
#include "support/temp_dir.h"

namespace {

using namespace corvastel;

int order(const char* a, const char* b) {
  const auto x = config::parse_semantic_version(a);
  const auto y = config::parse_semantic_version(b);
  EXPECT_TRUE(x && y) << a << " " << b;
  const int result = config::compare_precedence(*x, *y);
  // Only the sign of the comparison counts, so it is reduced to -1, 0 or 1 to match the table.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

TEST(UpdaterRules, VersionsRankBySemanticVersionPrecedence) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Pre-release parts are compared one by one. Numeric parts rank as numbers, so beta.2 is below
  // beta.11 although the text "2" sorts after "11"; a number ranks below a word, so alpha.1 is
  // below alpha.beta; and when all earlier parts are equal the shorter list is lower, so alpha is
  // below alpha.1.
  for (const Case& c : {
           Case{"0.2.0", "0.1.0", 1}, Case{"0.1.0", "0.1.0", 0}, Case{"0.0.9", "0.1.0", -1},
           Case{"0.10.0", "0.9.0", 1},  // numbers, not texts
           Case{"1.0.0", "0.99.99", 1}, Case{"0.1.1", "0.1.0", 1},
           Case{"0.2.0-beta.1", "0.2.0", -1},  // a pre-release ranks below its release
           Case{"0.2.0-beta.1", "0.1.0", 1}, Case{"1.0.0-alpha", "1.0.0-alpha.1", -1},
           Case{"1.0.0-alpha.1", "1.0.0-alpha.beta", -1}, Case{"1.0.0-beta.2", "1.0.0-beta.11", -1},
           Case{"1.0.0-rc.1", "1.0.0-beta.11", 1},
           Case{"0.1.0+build.7", "0.1.0", 0},  // build metadata does not count
       }) {
    EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " against " << c.b;
  }
}

TEST(UpdaterRules, OnlyHttpsAddressesUnlessATestBuildAllowsLoopbackHttp) {
  struct Case {
    const char* address;
    bool allowed;
    bool allowed_in_test;
  };
  for (const Case& c : {
           Case{"https://updates.example.org/latest.json", true, true},
           Case{"http://updates.example.org/latest.json", false, false},
           Case{"http://127.0.0.1:8080/latest.json", false, true},
           Case{"http://localhost:8080/latest.json", false, false},
           Case{"file:///etc/passwd", false, false},
           Case{"ftp://example.org/x", false, false},
           Case{"https:///no-host", false, false},
           Case{"not an address", false, false},
       }) {
    EXPECT_EQ(platform::address_allowed(c.address, false), c.allowed) << c.address;
    EXPECT_EQ(platform::address_allowed(c.address, true), c.allowed_in_test) << c.address;
  }
}

TEST(UpdaterRules, TheManifestGivesThisPlatformsPackageOrAReason) {
  // "dW50cnVzdGVkIGNvbW1lbnQ6IHg=" is the Base64 of "untrusted comment: x".
  const std::string platform(platform::this_platform_key());
  // The running platform's key is spliced in, so the manifest holds a matching package on
  // whichever platform the test is built for.
  const std::string good =
      R"({"version":"0.2.0","notes":"n","pub_date":"2026-12-01",
    "platforms":{")" +
      platform + R"(":{"url":"https://u/p","signature":"dW50cnVzdGVkIGNvbW1lbnQ6IHg="}}})";
  const auto offer = platform::parse_update_manifest(good, platform);
  // The message is evaluated only when the assertion fails, which is when the variant holds the
  // reason as text.
  ASSERT_TRUE(std::holds_alternative<platform::UpdateOffer>(offer)) << std::get<std::string>(offer);
  const auto& o = std::get<platform::UpdateOffer>(offer);
  EXPECT_EQ(o.version, "0.2.0");
  EXPECT_EQ(o.url, "https://u/p");
  // The offer carries the signature already decoded from Base64, not as it stood in the manifest.
  EXPECT_EQ(o.signature, "untrusted comment: x");
  EXPECT_EQ(o.notes, "n");
  EXPECT_EQ(o.date, "2026-12-01");

  // In turn: no JSON, no object, no version, no package for this platform, no signature, and a
  // signature that is not Base64. The last one drops the opening brace of the good manifest and
  // puts a value of 100,000 nested arrays in front of the rest, so the depth alone has to bring a
  // reason instead of exhausting the stack.
  for (
      const std::string bad : {
          std::string("<html>Not found</html>"),
          std::string("[]"),
          std::string(R"({"platforms":{}})"),
          std::string(
              R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"AA=="}}})"),
          R"({"version":"0.2.0","platforms":{")" + platform + R"(":{"url":"u"}}})",
          R"({"version":"0.2.0","platforms":{")" + platform +
              R"(":{"url":"u","signature":"*not base64*"}}})",
          // A good manifest with a value nested deeper than any real one.
          R"({"notes":)" + std::string(100'000, '[') + std::string(100'000, ']') + "," +
              good.substr(1),
      }) {
    EXPECT_TRUE(std::holds_alternative<std::string>(platform::parse_update_manifest(bad, platform)))
        << bad;
  }
}

TEST(UpdaterRules, AnExecutableTheUserMayNotReplaceIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  corvastel::testing::TempDir dir;
  const std::string executable = dir.path() + "/corvastel";
  corvastel::testing::write_file(executable, "old");
  EXPECT_EQ(platform::replace_problem(executable), std::nullopt);
  // Only the folder loses its write permission; the executable keeps its own mode. Creating or
  // renaming an entry needs write access to the folder, so this is what prevents a replacement.
  // TempDir's destructor gives the owner the permissions back before it removes the folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_TRUE(platform::replace_problem(executable).has_value());
  EXPECT_TRUE(std::holds_alternative<std::string>(platform::PackageFile::beside(executable)));
  // Reading still works, since the folder keeps its read and search permissions, and shows that
  // the refused attempt left the old content in place.
  EXPECT_EQ(corvastel::testing::read_file(executable), "old");
}

}  // namespace
