// Which signed release an update package is: the trusted comment of its
// signature names the version and the platform, and the updater takes only
// the offered version for this platform, newer than the running one.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/signed_release.h"
#include "platform/updater/minisign.h"
#include "support/temp_dir.h"

namespace {

using namespace corvastel;

TEST(UpdaterRelease, TheCommentMustNameTheOfferedNewerReleaseForThisPlatform) {
  struct Case {
    const char* comment;
    const char* offered;
    const char* running;
    const char* problem;  // a part of the reason, or null when it is taken
  };
  const char* platform = "linux-x86_64";
  for (const Case& c : {
           Case{"corvastel 0.2.0 linux-x86_64", "0.2.0", "0.1.0", nullptr},
           Case{"corvastel 1.0.0-rc.1 linux-x86_64", "1.0.0-rc.1", "0.9.0", nullptr},
           // The rollback: an older signed package offered as a newer version.
           Case{"corvastel 0.1.0 linux-x86_64", "9.9.9", "0.2.0", "not the offered 9.9.9"},
           // Offered and signed alike, but not newer than what runs.
           Case{"corvastel 0.1.0 linux-x86_64", "0.1.0", "0.2.0", "not newer"},
           Case{"corvastel 0.2.0 linux-x86_64", "0.2.0", "0.2.0", "not newer"},
           Case{"corvastel 0.2.0 linux-aarch64", "0.2.0", "0.1.0", "signed for linux-aarch64"},
           Case{"corvastel 0.2.0", "0.2.0", "0.1.0", "names no release"},
           Case{"corvastel update", "0.2.0", "0.1.0", "names no release"},
           Case{"timestamp:1765000000\tfile:corvastel", "0.2.0", "0.1.0", "names no release"},
           Case{"corvastel 0.2.0 linux-x86_64 extra", "0.2.0", "0.1.0", "names no release"},
           Case{"corvastel  0.2.0 linux-x86_64", "0.2.0", "0.1.0", "names no release"},
           Case{"other 0.2.0 linux-x86_64", "0.2.0", "0.1.0", "names no release"},
           Case{"corvastel 0.2.0+b linux-x86_64", "0.2.0", "0.1.0", "not the offered"},
           Case{"corvastel v0.2.0 linux-x86_64", "v0.2.0", "0.1.0", "not newer"},
       }) {
    const auto problem = app::release_problem(c.comment, c.offered, c.running, platform);
    if (!c.problem) {
      EXPECT_EQ(problem, std::nullopt) << c.comment;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.comment << " offered as " << c.offered;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.comment << ": " << *problem;
    }
  }
}

TEST(UpdaterRelease, MinisignPutsTheReleaseCommentWhereTheSignatureCoversIt) {
  corvastel::testing::TempDir dir;
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path();
  const std::string comment = app::release_comment("0.2.0", "linux-x86_64");
  EXPECT_EQ(comment, "corvastel 0.2.0 linux-x86_64");
  corvastel::testing::write_file(d + "/package", "the new executable");
  ASSERT_EQ(std::system(("minisign -G -W -f -p " + d + "/k.pub -s " + d + "/k.key >/dev/null && " +
                         "minisign -S -s " + d + "/k.key -t '" + comment + "' -m " + d +
                         "/package -x " + d + "/package.minisig >/dev/null")
                            .c_str()),
            0);
  const auto key = platform::parse_minisign_key(corvastel::testing::read_file(d + "/k.pub"));
  auto signature =
      platform::parse_minisign_signature(corvastel::testing::read_file(d + "/package.minisig"));
  ASSERT_TRUE(std::holds_alternative<platform::MinisignKey>(key));
  ASSERT_TRUE(std::holds_alternative<platform::MinisignSignature>(signature));
  auto& parsed = std::get<platform::MinisignSignature>(signature);
  EXPECT_EQ(parsed.trusted_comment, comment);
  EXPECT_EQ(platform::verify_trusted_comment(std::get<platform::MinisignKey>(key), parsed),
            std::nullopt);
  // A comment changed to name a newer release no longer holds.
  parsed.trusted_comment = app::release_comment("9.9.9", "linux-x86_64");
  EXPECT_TRUE(
      platform::verify_trusted_comment(std::get<platform::MinisignKey>(key), parsed).has_value());
}

}  // namespace
