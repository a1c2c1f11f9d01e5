// Reading documents: the file, else the first good backup 0 to 4, else null;
// damaged files of every kind fall through; the cache answers after the
// first read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/runtime/json_read.h"
#include "store/document_files.h"
#include "store/json_file.h"
#include "store/store.h"
#include "support/store_files.h"

namespace corvastel::store {
namespace {

using platform::Json;
using testing::put_file;

struct DamagedCase {
  const char* what;
  std::string bytes;
};

// Arrays nested `depth` deep around one value.
std::string nested(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

const DamagedCase kDamaged[] = {
    {"byte-order mark", "\xEF\xBB\xBF{\"a\": 1}"},
    {"trailing text", "{\"a\": 1} x"},
    {"second value", "{\"a\": 1}{\"a\": 2}"},
    {"truncated", "{\"a\": [1, 2"},
    {"invalid UTF-8 in a string", "{\"a\": \"\xC3\x28\"}"},
    {"invalid UTF-8 outside a string", "{\"a\": 1}\xFF"},
    {"empty", ""},
    {"comment", "{\"a\": 1} // note"},
    {"nested past any page's value", nested(100000)},
    {"nested one level past the limit", nested(platform::kMaxJsonDepth + 1)},
};

TEST(StoreRead, DamagedDocumentFilesFallBackToTheFirstGoodBackup) {
  for (const auto& [what, bytes] : kDamaged) {
    SCOPED_TRACE(what);
    testing::TempDir dir;
    put_file(document_path(root(dir), "layout"), bytes);
    // Backups 0 and 1 are missing or damaged too; 2 is the first good one.
    put_file(backup_path(root(dir), "layout", 1), bytes);
    put_file(backup_path(root(dir), "layout", 2), "{\"from\": 2}");
    put_file(backup_path(root(dir), "layout", 3), "{\"from\": 3}");
    Store store(root(dir));
    EXPECT_EQ(store_get(store, "layout"), (Json{{"from", 2}}));
    EXPECT_FALSE(parse_document(bytes).has_value());
  }
}

// A document path that holds no ordinary file, or one larger than any page
// writes, is as unusable as a damaged one: it is not read at all (a pipe
// would wait for a writer for good, a device or a huge file would never end
// or fill the memory), and the backup answers at once.
TEST(StoreRead, DocumentsThatAreNoOrdinaryFileOrTooLargeFallBackAtOnce) {
  namespace fs = std::filesystem;
  const std::pair<const char*, std::function<void(const fs::path&)>> kinds[] = {
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"file larger than any document",
       [](const fs::path& p) {
         put_file(p, "{\"a\": \"");
         // Sparse: it takes no room on the disk.
         fs::resize_file(p, kMaxDocumentFileBytes + 1);
       }},
  };
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    testing::TempDir dir;
    fs::create_directories(root(dir));
    make(document_path(root(dir), "layout"));
    put_file(backup_path(root(dir), "layout", 0), "{\"from\": 0}");
    Store store(root(dir));
    EXPECT_EQ(store_get(store, "layout"), (Json{{"from", 0}}));
    EXPECT_FALSE(read_json_file(document_path(root(dir), "layout")).has_value());
  }
}

TEST(StoreRead, ALinkToAGoodDocumentIsFollowed) {
  testing::TempDir dir;
  put_file(root(dir) / "elsewhere.json", "{\"kept\": true}");
  std::filesystem::create_symlink(root(dir) / "elsewhere.json", document_path(root(dir), "layout"));
  Store store(root(dir));
  EXPECT_EQ(store_get(store, "layout"), (Json{{"kept", true}}));
}

TEST(StoreRead, NestingUpToTheLimitIsNoDamage) {
  EXPECT_TRUE(parse_document(nested(platform::kMaxJsonDepth)).has_value());
  // Brackets inside strings nest nothing.
  EXPECT_TRUE(parse_document("{\"a\": \"" + std::string(1000, '[') + "\\\"[\"}").has_value());
}

TEST(StoreRead, WhiteSpaceAroundTheValueIsNoDamage) {
  EXPECT_EQ(parse_document(" \t\r\n{\"a\": 1}\n \r\t"), (Json{{"a", 1}}));
}

TEST(StoreRead, AGoodFileWinsOverBackupsAndNullIsAGoodDocument) {
  testing::TempDir dir;
  put_file(document_path(root(dir), "settings"), "null");
  put_file(backup_path(root(dir), "settings", 0), "{\"old\": true}");
  put_file(document_path(root(dir), "layout"), "{\"new\": true}");
  put_file(backup_path(root(dir), "layout", 0), "{\"old\": true}");
  Store store(root(dir));
  EXPECT_EQ(store_get(store, "settings"), Json(nullptr));
  EXPECT_EQ(store_get(store, "layout"), (Json{{"new", true}}));
}

TEST(StoreRead, NothingAnywhereIsNullAlsoWithoutABackupsFolder) {
  testing::TempDir dir;
  put_file(document_path(root(dir), "layout"), "{");
  Store store(root(dir));
  EXPECT_EQ(store_get(store, "settings"), Json(nullptr));
  EXPECT_EQ(store_get(store, "layout"), Json(nullptr));
}

TEST(StoreRead, TheDiskIsReadOncePerDocument) {
  testing::TempDir dir;
  Store store(root(dir));
  EXPECT_EQ(store_get(store, "settings"), Json(nullptr));
  // A file that appears later in the run is not read: null stays cached.
  put_file(document_path(root(dir), "settings"), "{\"late\": 1}");
  EXPECT_EQ(store_get(store, "settings"), Json(nullptr));

  put_file(document_path(root(dir), "layout"), "[1]");
  EXPECT_EQ(store_get(store, "layout"), Json::array({1}));
  std::filesystem::remove(document_path(root(dir), "layout"));
  EXPECT_EQ(store_get(store, "layout"), Json::array({1}));
}

TEST(StoreRead, NumbersKeepTheirKind) {
  testing::TempDir dir;
  put_file(document_path(root(dir), "layout"),
           "{\"i\": 3, \"f\": 3.0, \"n\": -4, \"big\": 18446744073709551615}");
  Store store(root(dir));
  const Json value = store_get(store, "layout");
  EXPECT_TRUE(value["i"].is_number_integer());
  EXPECT_TRUE(value["f"].is_number_float());
  EXPECT_TRUE(value["n"].is_number_integer());
  EXPECT_EQ(value["big"].get<std::uint64_t>(), 18446744073709551615u);
}

}  // namespace
}  // namespace corvastel::store
