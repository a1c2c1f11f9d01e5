// The document-name rule, through store_get and store_set: only a valid name
// is stored, emitted or turned into a path.
#include <gtest/gtest.h>

#include "store/document_name.h"
#include "store/store.h"
#include "support/store_files.h"

namespace corvastel::store {
namespace {

// Runs each name through the validity check and then through a fresh store: set, get, flush and a
// count of the files on disk. The one flag in a case decides every expected result, so the rule
// and the store's use of it cannot drift apart unnoticed.
struct NameCase {
  std::string name;
  bool valid;
};

// GoogleTest calls this to describe a case; it prints the length because a name may be empty or
// hold a zero byte.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << (c.valid ? "valid " : "invalid ") << c.name.size() << " bytes";
}

class DocumentNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DocumentNames, OnlyValidNamesAreStoredAndAnnounced) {
  const auto& [name, valid] = GetParam();
  EXPECT_EQ(is_valid_document_name(name), valid);

  testing::TempDir dir;
  Store store(root(dir));
  int events = 0;
  const bool stored = store_set(store, "desk-0", name, platform::Json{{"k", 1}}, true,
                                [&](const std::string&, platform::OrderedJson) { ++events; });
  EXPECT_EQ(stored, valid);
  EXPECT_EQ(events, valid ? 1 : 0);
  const platform::Json expected = valid ? platform::Json{{"k", 1}} : platform::Json(nullptr);
  EXPECT_EQ(store_get(store, name), expected);
  store_flush(store);
  // Nothing but a valid name's own file appears in the folder.
  int files = 0;
  // The walk is recursive so that a file placed in a subfolder is counted too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root(dir))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, valid ? 1 : 0);
}

// The lengths 64 and 65 sit on either side of the limit. The explicit length 3 keeps the zero byte
// in the last name. Cases are labelled by index because test names may not hold characters such as
// dots or slashes.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentNames,
    ::testing::Values(NameCase{"settings", true}, NameCase{"layout", true},
                      NameCase{"game-abc_123", true}, NameCase{"game-4f2e_a1", true},
                      NameCase{"a", true}, NameCase{std::string(64, 'a'), true},
                      NameCase{"0-_", true}, NameCase{std::string(65, 'a'), false},
                      NameCase{"", false}, NameCase{"Settings", false},
                      NameCase{"layout.json", false}, NameCase{"..", false}, NameCase{"a b", false},
                      NameCase{"a/b", false}, NameCase{"../x", false},
                      NameCase{"g\xC3\xA5rd", false}, NameCase{std::string("a\0b", 3), false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace corvastel::store
