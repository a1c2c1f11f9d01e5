// Which windows may call which framework operations, and what the opener may open.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "config/permission_grant.h"

namespace corvastel::config {
namespace {

// One window label and whether it is granted anything. Two tests share the table: the first
// compares with the flag, the second ignores it because its operations are refused to every label.
struct LabelCase {
  std::string_view label;
  bool granted;
};

// "desk-*" is a glob: "desk-" followed by anything at all, nothing included.
constexpr LabelCase kLabels[] = {
    {"desk-0", true},     {"desk-12", true},    {"desk-", true},     {"desk-desk-", true},
    {"desk-x y", true},   {"settings", true},   {"desk", false},     {"desktop-x", false},
    {"Desk-0", false},    {"desk_0", false},    {" desk-0", false},  {"xdesk-0", false},
    {"settings ", false}, {"settings2", false}, {"Settings", false}, {"setting", false},
    {"other", false},     {"", false},
};

TEST(PermissionGrant, DeskAndSettingsWindowsMayUpdateAndRestart) {
  const platform::Grant grant = permission_grant();
  for (const auto& c : kLabels) {
    // Two operations from different sets, so a label has to be matched the same way for both.
    for (std::string_view operation : {"updater:check", "process:restart"}) {
      EXPECT_EQ(grant.operation_allowed(c.label, operation), c.granted)
          << '"' << c.label << "\" " << operation;
    }
  }
}

// The granted labels are tried as well, so for them the refusal can only come from the operation.
// Names must match whole: a bare "updater", an empty half on either side of the colon, another
// case and a trailing blank are all refused.
TEST(PermissionGrant, NoWindowMayEndTheProcessOrCallUnknownOperations) {
  const platform::Grant grant = permission_grant();
  for (const auto& c : kLabels) {
    for (std::string_view operation :
         {"process:exit", "process:kill", "fs:read_file", "shell:execute", "", "updater",
          "updater:", ":check", "Updater:check", "updater:check "}) {
      EXPECT_FALSE(grant.operation_allowed(c.label, operation))
          << '"' << c.label << "\" " << operation;
    }
  }
}

TEST(PermissionGrant, EveryOperationThePagesUseIsGranted) {
  const platform::Grant grant = permission_grant();
  for (std::string_view operation :
       {"app:version", "event:listen", "event:unlisten", "event:emit", "event:emit_to",
        "autostart:enable", "autostart:disable", "autostart:is_enabled", "dialog:open",
        "dialog:save", "dialog:message", "opener:open_url", "opener:reveal_item_in_dir",
        "updater:check", "updater:download", "updater:install", "updater:download_and_install",
        "updater:cancel", "process:restart"}) {
    // One label stands for the glob and the other for the exact name, so both kinds of window must
    // have the full list.
    EXPECT_TRUE(grant.operation_allowed("desk-0", operation)) << operation;
    EXPECT_TRUE(grant.operation_allowed("settings", operation)) << operation;
  }
}

TEST(PermissionGrant, GrantsTheSetsWithTheirSizes) {
  struct SetCase {
    std::string_view prefix;
    size_t size;
  };
  // Stands in the order of granted_sets() and is compared index by index, so adding, moving or
  // resizing a set needs the same change here and in the total below.
  constexpr SetCase kSets[] = {
      {"app:", 8},    {"event:", 4},  {"window:", 28}, {"webview:", 4},   {"path:", 8},
      {"image:", 5},  {"menu:", 22},  {"tray:", 12},   {"resources:", 1}, {"autostart:", 3},
      {"dialog:", 3}, {"opener:", 2}, {"updater:", 5}, {"process:", 1},
  };
  const auto sets = granted_sets();
  // Must hold before the loop, which uses one index for both tables.
  ASSERT_EQ(sets.size(), std::size(kSets));
  std::set<std::string_view> seen;
  for (size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].operations.size(), kSets[i].size) << sets[i].role;
    for (auto operation : sets[i].operations) {
      EXPECT_TRUE(operation.starts_with(kSets[i].prefix)) << operation;
      // A bare prefix such as "app:" would pass the check above; an operation needs a name after
      // it.
      EXPECT_GT(operation.size(), kSets[i].prefix.size()) << operation;
      // insert reports false for a name already in the set. The set lives outside both loops, so a
      // duplicate is found across sets as well as within one.
      EXPECT_TRUE(seen.insert(operation).second) << operation << " is granted twice";
    }
  }
  // The sizes in the table add up to this number: 8 + 4 + 28 + 4 + 8 + 5 + 22 + 12 + 1 + 3 + 3 + 2
  // + 5 + 1 = 106.
  EXPECT_EQ(seen.size(), 106u);
  // The grant's own list must have the same length, so no set is dropped or added when it is put
  // together.
  EXPECT_EQ(permission_grant().operations.size(), 106u);
}

TEST(PermissionGrant, OpenerOpensOnlyWebMailAndTelephoneAddresses) {
  struct AddressCase {
    std::string_view address;
    bool allowed;
  };
  // For web addresses the scheme alone is not enough: "https:example.com" lacks the slashes and is
  // refused, while "mailto:" and "tel:" need none. A leading blank is not trimmed away.
  constexpr AddressCase kAddresses[] = {
      {"https://tuvsen.se/corvastel", true},
      {"http://example.com/", true},
      {"mailto:hej@tuvsen.se", true},
      {"tel:+46701234567", true},
      {"file:///etc/passwd", false},
      {"file://localhost/etc/passwd", false},
      {"/etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"data:text/html,hi", false},
      {"smb://server/share", false},
      {"https:example.com", false},
      {" https://example.com", false},
      {"", false},
  };
  const platform::Grant grant = permission_grant();
  for (const auto& c : kAddresses) {
    EXPECT_EQ(grant.opener_allows(c.address), c.allowed) << c.address;
  }
}

}  // namespace
}  // namespace corvastel::config
