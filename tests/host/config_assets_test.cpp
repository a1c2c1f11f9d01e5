// The embedded page and icon tables that the build generates.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "config/embedded_assets.h"
#include "platform/runtime/assets.h"

namespace corvastel::config {
namespace {

// Gives a script's hash in the form a Content-Security-Policy source takes: the 32 raw digest
// bytes, not their hex text, in Base64 with "sha256-" in front and single quotes around it.
std::string sha256_source(std::span<const uint8_t> bytes) {
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), bytes.data(), static_cast<gssize>(bytes.size()));
  std::array<guint8, 32> digest{};
  // The size goes in as the buffer's capacity and comes back as the number of bytes written, 32
  // for SHA-256.
  gsize size = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &size);
  std::unique_ptr<gchar, decltype(&g_free)> text(g_base64_encode(digest.data(), size), &g_free);
  return "'sha256-" + std::string(text.get()) + "'";
}

// Decides which page entries must have a hash. The match is on the exact suffix, so a ".JS" file
// would not count as a script.
bool is_script(std::string_view path) { return path.ends_with(".js") || path.ends_with(".mjs"); }

TEST(EmbeddedAssets, EveryFileDecompressesToItsRecordedSize) {
  for (auto table : {embedded_pages(), embedded_icons()}) {
    for (const auto& file : table) {
      const auto bytes =
          platform::brotli_decompress({file.compressed, file.compressed_size}, file.size);
      // Ends the test before the next line dereferences the optional, which must not happen when
      // decompression gave nothing.
      ASSERT_TRUE(bytes.has_value()) << file.path;
      EXPECT_EQ(bytes->size(), file.size) << file.path;
    }
  }
}

TEST(EmbeddedAssets, ScriptHashesMatchTheDecompressedScriptsInTableOrder) {
  const auto hashes = embedded_script_hashes();
  // Moves on only after a script, so the n-th hash has to belong to the n-th script of the table.
  // With /a.js, /b.css and /c.mjs, hashes 0 and 1 are compared and the count ends at 2.
  size_t next = 0;
  for (const auto& file : embedded_pages()) {
    if (!is_script(file.path)) continue;
    // Keeps the index below in range when the table has more scripts than hashes.
    ASSERT_LT(next, hashes.size()) << "no hash for " << file.path;
    const auto bytes =
        platform::brotli_decompress({file.compressed, file.compressed_size}, file.size);
    ASSERT_TRUE(bytes.has_value()) << file.path;
    EXPECT_EQ(hashes[next], sha256_source(*bytes)) << file.path;
    // Two quotes, the 7 characters of "sha256-" and 44 Base64 characters for 32 bytes make 53.
    EXPECT_EQ(hashes[next].size(), 53u) << file.path;
    ++next;
  }
  EXPECT_GT(next, 0u) << "the page build has no scripts";
  // The loop alone would not notice surplus hashes at the end; equal counts rule them out.
  EXPECT_EQ(next, hashes.size()) << "hashes without a script";
}

TEST(EmbeddedAssets, HashFormMatchesAKnownDigest) {
  constexpr std::string_view abc = "abc";
  // Checks the helper itself against a fixed text, since the table test above can be no better
  // than the helper it compares with.
  EXPECT_EQ(sha256_source({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
            "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

TEST(EmbeddedAssets, PagePathsAreRootedUniqueAndSorted) {
  const auto pages = embedded_pages();
  ASSERT_FALSE(pages.empty());
  for (const auto& file : pages) {
    EXPECT_TRUE(file.path.starts_with("/")) << file.path;
    EXPECT_EQ(file.path.find('\\'), std::string_view::npos) << file.path;
    EXPECT_EQ(file.path.find("//"), std::string_view::npos) << file.path;
  }
  // Looks for a neighbouring pair that is equal or falls, so finding none proves order and
  // uniqueness in one pass. "/a", "/a" would be found as a duplicate and "/b", "/a" as a wrong
  // order.
  EXPECT_TRUE(std::adjacent_find(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
                return a.path >= b.path;
              }) == pages.end());
}

TEST(EmbeddedAssets, IndexDocumentIsServed) {
  const platform::Assets assets(embedded_pages(), {});
  ASSERT_TRUE(assets.contains("/index.html"));
  const auto bytes = assets.get("/index.html");
  ASSERT_NE(bytes, nullptr);
  std::string text(bytes->begin(), bytes->end());
  // Lower case lets "<HTML" match too. The unsigned char parameter matters: std::tolower is
  // undefined for the negative values that bytes above 127 can have as plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_NE(text.find("<html"), std::string::npos);
  // Routes are answered with the index document, not with entries of their own.
  EXPECT_FALSE(assets.contains("/desk"));
  EXPECT_FALSE(assets.contains("/settings"));
  // Lookup does not add the leading slash; the key has to be given as the table stores it.
  EXPECT_FALSE(assets.contains("index.html"));
}

TEST(EmbeddedAssets, IconsAreThePngRendersKeyedByFileName) {
  const auto icons = embedded_icons();
  // These three must be present, but the table may hold more; the loop after this one only asks
  // that each entry ends in ".png".
  for (std::string_view path : {"/32x32.png", "/128x128.png", "/128x128@2x.png"}) {
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(), [&](const platform::EmbeddedFile& file) {
      return file.path == path;
    })) << path;
  }
  for (const auto& file : icons) EXPECT_TRUE(file.path.ends_with(".png")) << file.path;
}

}  // namespace
}  // namespace corvastel::config
