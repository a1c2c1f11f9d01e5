// Update packages are checked against minisign signatures made at test time
// with Debian's minisign, in both of its signature forms.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "platform/updater/minisign.h"
#include "support/temp_dir.h"

namespace {

using corvastel::platform::MinisignKey;
using corvastel::platform::MinisignSignature;
using corvastel::platform::parse_minisign_key;
using corvastel::platform::parse_minisign_key_base64;
using corvastel::platform::parse_minisign_signature;
using corvastel::platform::verify_minisign;
using corvastel::testing::read_file;
using corvastel::testing::TempDir;
using corvastel::testing::write_file;

// Standard input comes from /dev/null, so a command that asks for something reads end of file
// instead of hanging the test. The shell splits `command` itself, so paths go in unquoted and must
// hold no spaces. Zero means success.
int run(const std::string& command) {
  return std::system((command + " </dev/null >/dev/null 2>&1").c_str());
}

// A key pair in the folder, named `name`.pub and `name`.key.
void make_key(const std::string& dir, const std::string& name) {
  // -W makes a key without a password, which lets `sign` run unattended. ASSERT_EQ returns from
  // the function it stands in, so that function has to be void.
  ASSERT_EQ(
      run("minisign -G -W -f -p " + dir + "/" + name + ".pub -s " + dir + "/" + name + ".key"), 0);
}

// Signs `file` with the key `name`, prehashed unless `legacy`; answers the signature file's text.
std::string sign(const std::string& dir, const std::string& name, const std::string& file,
                 bool legacy) {
  // Key name and form both go into the file name, so signatures of one package don't overwrite
  // each other: "package.maker.minisig" beside "package.maker.legacy.minisig".
  const std::string signature = file + "." + name + (legacy ? ".legacy" : "") + ".minisig";
  // The -t text becomes the trusted comment, which the tests below compare and search for word for
  // word, so change it in all places together.
  const int status = run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + dir + "/" +
                         name + ".key -t 'corvastel 0.2.0' -m " + file + " -x " + signature);
  EXPECT_EQ(status, 0);
  return read_file(signature);
}

MinisignKey key_of(const std::string& dir, const std::string& name) {
  auto key = parse_minisign_key(read_file(dir + "/" + name + ".pub"));
  // The parser answers either the key or a string with the reason. The reason is fetched only when
  // the check fails; the std::get after it then throws, which also ends the test.
  EXPECT_TRUE(std::holds_alternative<MinisignKey>(key)) << std::get<std::string>(key);
  return std::get<MinisignKey>(key);
}

// Tampered texts pass through here too, so they must still parse; their refusal has to come from
// `verify_minisign`.
MinisignSignature signature_of(const std::string& text) {
  auto signature = parse_minisign_signature(text);
  EXPECT_TRUE(std::holds_alternative<MinisignSignature>(signature))
      << std::get<std::string>(signature);
  return std::get<MinisignSignature>(signature);
}

// GoogleTest builds a new fixture for each test, so each has its own folder, key pairs and
// package, and damage done by one doesn't reach the next.
class UpdaterSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    make_key(dir(), "maker");
    make_key(dir(), "stranger");
    // 200,018 bytes in all. The tampering cases rely on offsets 1000 and 100,000 both falling
    // inside the run of 'p'.
    write_file(package(), std::string(200'000, 'p') + "the new executable");
  }
  std::string dir() const { return dir_.path(); }
  std::string package() const { return dir() + "/package"; }

  TempDir dir_;
};

TEST_F(UpdaterSignature, BothFormsOfTheMakersSignatureHold) {
  for (const bool legacy : {false, true}) {
    const auto signature = signature_of(sign(dir(), "maker", package(), legacy));
    EXPECT_EQ(signature.prehashed, !legacy);
    EXPECT_EQ(signature.trusted_comment, "corvastel 0.2.0");
    // No value means the signature was accepted; otherwise the result holds the reason as text.
    EXPECT_EQ(verify_minisign(key_of(dir(), "maker"), signature, package()), std::nullopt)
        << (legacy ? "Ed" : "ED");
  }
}

TEST_F(UpdaterSignature, TheConfigurationsBase64FormOfTheKeyReadsAsTheFile) {
  const std::string file = read_file(dir() + "/maker.pub");
  // The whole .pub file is encoded, comment line included, not just its key line.
  gchar* raw = g_base64_encode(reinterpret_cast<const guchar*>(file.data()), file.size());
  const std::string encoded(raw);
  g_free(raw);
  const auto key = parse_minisign_key_base64(encoded);
  ASSERT_TRUE(std::holds_alternative<MinisignKey>(key));
  EXPECT_EQ(std::get<MinisignKey>(key).public_key, key_of(dir(), "maker").public_key);
}

// Each way a package can fail its check, in both signature forms.
TEST_F(UpdaterSignature, APackageThatIsNotTheSignedOneFails) {
  struct Case {
    const char* what;
    // Gets the good signature's text and returns the text to check. It may instead alter the
    // package on disk and hand the signature back unchanged.
    std::string (*tamper)(const std::string& dir, const std::string& package,
                          std::string signature);
    const char* error;
  };
  const Case cases[] = {
      {"signed by another key",
       [](const std::string& d, const std::string& p, std::string) {
         return sign(d, "stranger", p, false);
       },
       "another key"},
      {"one byte of the package changed",
       [](const std::string&, const std::string& p, std::string s) {
         std::string bytes = read_file(p);
         // The byte was 'p', so the content really changes while the length stays the same.
         bytes[1000] = 'q';
         write_file(p, bytes);
         return s;
       },
       "does not verify"},
      {"the package cut short",
       [](const std::string&, const std::string& p, std::string s) {
         std::filesystem::resize_file(p, 100'000);
         return s;
       },
       "does not verify"},
      {"the trusted comment changed",
       [](const std::string&, const std::string&, std::string s) {
         const auto at = s.find("corvastel 0.2.0");
         // 15 is the length of "corvastel 0.2.0". The package and its own signature stay intact,
         // so only the check of the trusted comment can object.
         return s.replace(at, 15, "corvastel 9.9.9");
       },
       "trusted comment"},
  };
  for (const bool legacy : {false, true}) {
    for (const auto& c : cases) {
      // Earlier cases leave the package changed or shortened, so it is restored before each
      // signing; tampering must come after the signing.
      write_file(package(), std::string(200'000, 'p') + "the new executable");
      const std::string good = sign(dir(), "maker", package(), legacy);
      const auto signature = signature_of(c.tamper(dir(), package(), good));
      const auto problem = verify_minisign(key_of(dir(), "maker"), signature, package());
      // Stops here if the package was accepted, since the next line dereferences `problem`.
      ASSERT_TRUE(problem.has_value()) << c.what << (legacy ? " (Ed)" : " (ED)");
      EXPECT_NE(problem->find(c.error), std::string::npos) << c.what << ": " << *problem;
    }
  }
}

TEST_F(UpdaterSignature, ASignatureWithTheRightKeyIdButAnotherKeysBytesFails) {
  // A forger may copy the maker's key id into a signature of their own.
  std::string forged = sign(dir(), "stranger", package(), false);
  auto signature = signature_of(forged);
  // With the maker's id in place the key ids match, so the refusal must come from the signature
  // bytes, hence "does not verify" rather than "another key".
  signature.key_id = key_of(dir(), "maker").key_id;
  const auto problem = verify_minisign(key_of(dir(), "maker"), signature, package());
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("does not verify"), std::string::npos) << *problem;
}

TEST(UpdaterSignatureText, MalformedFilesAreRefusedWithAReason) {
  // A well-formed first line, so the cases that start with it fail on what follows.
  const std::string comment = "untrusted comment: x\n";
  for (const std::string text : {
           std::string(""),
           comment,
           comment + "RWQ=\n",
           "not a comment\n" + std::string(56, 'A') + "\n",
       }) {
    // Only the kind of result is checked, not the wording of the reason.
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_minisign_key(text))) << text;
  }
  for (const std::string text : {
           std::string(""),
           comment + "RWQ=\ntrusted comment: t\nAAAA\n",
           comment + std::string(100, 'A') + "\nnot trusted\n" + std::string(88, 'A') + "\n",
       }) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_minisign_signature(text))) << text;
  }
}

}  // namespace
