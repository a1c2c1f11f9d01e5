// The texts made from the monitor list and the desk_info record: the monitor
// signature, the display-arrangement key, the label index and the accent.
#include <gtest/gtest.h>

#include <clocale>

#include "shell/desk_info.h"
#include "shell/monitor_text.h"
#include "shell/system_state.h"

namespace corvastel::shell {
namespace {

using platform::MonitorInfo;
using platform::PhysicalRect;

// Checks the exact texts derived from monitor lists, desk labels and accent colours, since other
// values are compared with or stored under them. The monitors are built by hand as constants, and
// the tests combine them into lists in different orders. The same constants then serve as the
// current and the primary monitor for describe_desk, whose setup text is the arrangement key
// checked on its own before. Most checks run over a table, and the row's description or input is
// printed when one fails.
MonitorInfo monitor(PhysicalRect rect, PhysicalRect work, double scale,
                    std::optional<std::string> name = std::nullopt) {
  MonitorInfo m;
  m.name = std::move(name);
  m.rect = rect;
  m.work_area = work;
  m.scale_factor = scale;
  return m;
}

// The work area is 40 pixels shorter than the full rectangle, so the expected texts show which of
// the two was read: 1040 comes from the work area, 1080 from the full rectangle.
const MonitorInfo kLaptop = monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, "DUMMY0");
const MonitorInfo kRight = monitor({1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, 1.5);
const MonitorInfo kBig = monitor({0, 0, 3840, 2160}, {0, 0, 3840, 2160}, 2.0);
const MonitorInfo kSmall = monitor({3840, 0, 800, 600}, {3840, 0, 800, 600}, 1.0);
const MonitorInfo kLeft = monitor({-1280, -200, 1280, 1024}, {-1280, -200, 1280, 1000}, 1.25);

TEST(MonitorText, SignatureAndArrangementKey) {
  struct Case {
    const char* what;
    std::vector<MonitorInfo> monitors;
    std::string signature;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"none", {}, "", ""},
      {"one with a taskbar at the bottom: work area in the signature, full rectangle in the key",
       {kLaptop},
       "0,0,1920,1040,1.00",
       "1920x1080@0,0*1.00"},
      {"two side by side",
       {kLaptop, kRight},
       "0,0,1920,1040,1.00;1920,0,2560,1440,1.50",
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"the same two listed the other way: the signature follows the list, the key does not",
       {kRight, kLaptop},
       "1920,0,2560,1440,1.50;0,0,1920,1040,1.00",
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"byte order, not numbers: 3840 before 800",
       {kSmall, kBig},
       "3840,0,800,600,1.00;0,0,3840,2160,2.00",
       "3840x2160@0,0*2.00|800x600@3840,0*1.00"},
      {"negative positions and a scale with two decimals",
       {kLeft},
       "-1280,-200,1280,1000,1.25",
       "1280x1024@-1280,-200*1.25"},
      {"scales rounded to two decimals",
       {monitor({0, 0, 10, 10}, {0, 0, 10, 10}, 1.3333)},
       "0,0,10,10,1.33",
       "10x10@0,0*1.33"},
  };
  for (const auto& c : cases) {
    // The signature joins its entries with semicolons in list order, so swapping two monitors
    // changes it. The key below sorts its finished entries as text, so the same swap leaves it
    // equal.
    EXPECT_EQ(monitor_signature_of(c.monitors), c.signature) << c.what;
    EXPECT_EQ(arrangement_key(c.monitors), c.key) << c.what;
  }
}

TEST(MonitorText, TwoDecimalsIgnoreTheLocale) {
  // GTK sets the user's locale at start; a decimal comma would change every
  // stored layout key.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the text setlocale returns may be overwritten by the next call to it.
  const std::string saved = before ? before : "C";
  // Both locales write a decimal comma. Where neither is installed, setlocale returns null and
  // changes nothing, so the check is skipped rather than failed.
  if (std::setlocale(LC_NUMERIC, "sv_SE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(two_decimals(1.5), "1.50");
  }
  // The locale belongs to the whole process, so it is put back before anything else runs.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(two_decimals(2), "2.00");
  // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; the tie goes to the even
  // digit, 0.12.
  EXPECT_EQ(two_decimals(0.125), "0.12");
}

TEST(DeskInfo, LabelIndex) {
  // After the prefix only digits may follow, and leading zeros are accepted. The rows with a sign
  // or a space matter because strtoull and its relatives would accept them.
  const std::vector<std::pair<std::string, std::optional<uint64_t>>> cases = {
      {"desk-0", 0},
      {"desk-12", 12},
      {"desk-007", 7},
      {"desk-18446744073709551615", UINT64_MAX},
      {"desk-18446744073709551616", std::nullopt},  // one more than 64 bits hold
      {"desk-", std::nullopt},
      {"desk", std::nullopt},
      {"settings", std::nullopt},
      {"desk-a", std::nullopt},
      {"desk-1a", std::nullopt},
      {"desk--1", std::nullopt},
      {"desk-+1", std::nullopt},
      {"desk- 1", std::nullopt},
      {"Desk-1", std::nullopt},
  };
  for (const auto& [label, expected] : cases) {
    EXPECT_EQ(desk_label_index(label), expected) << label;
  }
}

TEST(DeskInfo, RecordKeysPrimaryAndFallbacks) {
  const std::vector<MonitorInfo> both = {kLaptop, kRight};
  const auto info = describe_desk(0, kLaptop, kLaptop, both);
  // The whole text is compared, so key order and the form 1.0 are fixed too. Height is 1040 from
  // the work area, while setup holds 1080 from the full rectangle.
  EXPECT_EQ(platform::dump_json(info),
            R"({"index":0,"name":"DUMMY0","scale":1.0,"width":1920,"height":1040,)"
            R"("primary":true,"count":2,"setup":"1920x1080@0,0*1.00|2560x1440@1920,0*1.50"})");

  struct Case {
    const char* what;
    uint64_t index;
    MonitorInfo current;
    std::optional<MonitorInfo> primary;
    std::optional<std::vector<MonitorInfo>> monitors;
    bool is_primary;
    uint64_t count;
    std::string setup;
  };
  // A known primary decides by position and the index is ignored: index 1 is primary when both
  // corners are at 1920,0. With no primary only the index counts, so kLaptop at 0,0 is still not
  // primary under index 1.
  const std::vector<Case> cases = {
      {"a second monitor is not primary", 1, kRight, kLaptop, both, false, 2,
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"primary by the corner of the full rectangle", 1, kRight, kRight, both, true, 2,
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"primary unknown: index 0 is primary", 0, kRight, std::nullopt, both, true, 2,
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"primary unknown: other indexes are not", 1, kLaptop, std::nullopt, both, false, 2,
       "1920x1080@0,0*1.00|2560x1440@1920,0*1.50"},
      {"monitors not listed: count 1, setup empty", 3, kLaptop, kLaptop, std::nullopt, true, 1, ""},
  };
  for (const auto& c : cases) {
    const auto record = describe_desk(c.index, c.current, c.primary, c.monitors);
    EXPECT_EQ(record["index"], c.index) << c.what;
    EXPECT_EQ(record["primary"], c.is_primary) << c.what;
    EXPECT_EQ(record["count"], c.count) << c.what;
    EXPECT_EQ(record["setup"], c.setup) << c.what;
    // A monitor without a name, such as kRight, gives an empty string in the record.
    EXPECT_EQ(record["name"], c.current.name.value_or("")) << c.what;
  }
}

TEST(SystemState, AccentConversion) {
  using RGB = std::array<double, 3>;
  // Each channel is multiplied by 255 and rounded: 0.5 gives 127.5, then 128 or 80 in hex; 0.25
  // gives 63.75, then 64 or 40. One channel outside 0 to 1, such as 1.5, rejects the whole colour
  // instead of being clamped.
  const std::vector<std::pair<std::optional<RGB>, std::optional<std::string>>> cases = {
      {RGB{27 / 255.0, 42 / 255.0, 60 / 255.0}, "#1b2a3c"},
      {RGB{0, 0, 0}, "#000000"},
      {RGB{1, 1, 1}, "#ffffff"},
      {RGB{0.5, 0.25, 0.75}, "#8040bf"},  // rounded, lower case
      {RGB{-1, -1, -1}, std::nullopt},    // the portal's "no accent"
      {RGB{0.2, 1.5, 0.2}, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [rgb, expected] : cases) {
    EXPECT_EQ(accent_text(rgb), expected) << (expected ? *expected : "absent");
  }
  SystemState absent;
  EXPECT_EQ(platform::dump_json(to_json(absent)),
            R"({"accent":null,"light":false,"busy":false,"low_power":false})");
}

}  // namespace
}  // namespace corvastel::shell
