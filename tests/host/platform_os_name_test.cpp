#include <gtest/gtest.h>

#include <string>

#include "platform/os/os_name.h"

namespace corvastel::platform {
namespace {

struct NameCase {
  const char* what;
  std::string bytes;
  std::string text;     // what pages get as path or name
  std::string display;  // what a person reads
};

TEST(OsName, MapsBytesToTextAndBack) {
  const NameCase cases[] = {
      {"ascii", "plan.txt", "plan.txt", "plan.txt"},
      {"utf-8 stays", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      {"latin-1 byte", "caf\xE9.txt", "caf\xF4\x8F\xBF\xA9.txt", "caf\xEF\xBF\xBD.txt"},
      {"replacement char is a real name", "caf\xEF\xBF\xBD.txt", "caf\xEF\xBF\xBD.txt",
       "caf\xEF\xBF\xBD.txt"},
      {"truncated sequence", "a\xE2\x82", "a\xF4\x8F\xBF\xA2\xF4\x8F\xBE\x82",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xF4\x8F\xBF\x80\xF4\x8F\xBE\xAF",
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xF4\x8F\xBF\xAD\xF4\x8F\xBE\xA0\xF4\x8F\xBE\x80",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // A real character of the escape range is escaped byte by byte, so it
      // cannot be mistaken for an escaped stray byte.
      {"escape range itself", "\xF4\x8F\xBF\xA9",
       "\xF4\x8F\xBF\xB4\xF4\x8F\xBE\x8F\xF4\x8F\xBE\xBF\xF4\x8F\xBE\xA9", "\xF4\x8F\xBF\xA9"},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text_from_os_name(c.bytes), c.text);
    EXPECT_TRUE(is_valid_utf8(text_from_os_name(c.bytes)));
    EXPECT_EQ(os_name_from_text(text_from_os_name(c.bytes)), c.bytes);
    EXPECT_EQ(display_text(c.bytes), c.display);
  }
}

TEST(OsName, EveryByteValueRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string bytes = std::string("x") + static_cast<char>(b) + "y";
    EXPECT_EQ(os_name_from_text(text_from_os_name(bytes)), bytes) << b;
  }
}

}  // namespace
}  // namespace corvastel::platform
