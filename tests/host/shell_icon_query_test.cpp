// Reading icon addresses: query pairs, sizes and cache keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/icon_query.h"

namespace corvastel::shell {
namespace {

// Follows an icon address's query on its way to a cache key: one parameter is picked out and
// decoded, the size is read and clamped, and the request's fields are joined into the key. Each
// test walks a table of literal cases.
struct ParamCase {
  const char* query;
  char key;
  std::optional<std::string> value;
};

TEST(IconQuery, QueryParamDecodesTheFirstPairOfExactlyThatKey) {
  // Escapes that are incomplete or not hexadecimal stay as written, and bytes that are not valid
  // UTF-8 become U+FFFD, as %ff does. A key without = counts as absent, while p= gives an empty
  // value.
  const ParamCase cases[] = {
      {"p=C%3A%5Cx+y.txt", 'p', "C:\\x y.txt"},
      {"p=a%2Bb", 'p', "a+b"},
      {"p=100%", 'p', "100%"},
      {"p=%zz", 'p', "%zz"},
      {"p=%4", 'p', "%4"},
      {"p=%4g1", 'p', "%4g1"},
      {"p=%41%42", 'p', "AB"},
      {"p=%e2%82%ac", 'p', "\xE2\x82\xAC"},
      {"p=%ff", 'p', "\xEF\xBF\xBD"},
      {"p=a=b", 'p', "a=b"},
      {"p=a&p=b", 'p', "a"},
      {"x=1&p=a", 'p', "a"},
      {"&&p=a&", 'p', "a"},
      {"pp=a", 'p', std::nullopt},
      {"P=a", 'p', std::nullopt},
      {"p", 'p', std::nullopt},
      {"p=", 'p', ""},
      {"", 'p', std::nullopt},
      {"s=12&p=x", 's', "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(query_param(c.query, c.key), c.value) << c.query << " key " << c.key;
  }
}

TEST(IconQuery, SizesAreClampedAndUnusableValuesGive48) {
  // Only a whole decimal number that fits in 32 signed bits is clamped to 16..256: 2147483647
  // gives 256, but 2147483648 does not fit and gives 48.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {"8", 16},    {"300", 256},        {"-5", 16},          {"+64", 64},        {"", 48},
      {"abc", 48},  {"12px", 48},        {"2147483648", 48},  {std::nullopt, 48}, {"16", 16},
      {"256", 256}, {"2147483647", 256}, {"-2147483648", 16}, {"+-5", 48},        {"+", 48},
      {"-", 48},    {" 32", 48},         {"32 ", 48},         {"0x20", 48},
  };
  for (const auto& [value, size] : cases) {
    EXPECT_EQ(icon_size(value), size) << value.value_or("(absent)");
  }
}

TEST(IconQuery, RequestsAndTheirCacheKeys) {
  // The key is path|size|v|i, where only i=1 reads as true and an absent v leaves its field empty.
  const std::pair<const char*, const char*> cases[] = {
      {"p=C%3A%5Cx.txt&v=5", "C:\\x.txt|48|5|false"},
      {"p=%2Fhome%2Fa.png&s=64&v=17&i=1", "/home/a.png|64|17|true"},
      {"p=a&i=true", "a|48||false"},
      {"p=a&i=01", "a|48||false"},
      {"p=a&i=", "a|48||false"},
      {"", "|48||false"},
      {"pp=a&s=300", "|256||false"},
  };
  for (const auto& [query, key] : cases) {
    EXPECT_EQ(icon_cache_key(read_icon_request(query)), key) << query;
  }
}

}  // namespace
}  // namespace corvastel::shell
