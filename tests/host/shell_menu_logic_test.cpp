// Where the host's menu opens, which clicked items it covers and what it offers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "shell/menu_entries.h"
#include "shell/menu_point.h"

namespace corvastel::shell {
namespace {

// Checks the parts of the context menu that need no window, from literal tables: turning a client
// point into a screen point, choosing which clicked items the menu covers, and building its
// entries. The existence check is passed in as a function, so the item cases do not depend on the
// files of the machine. These two limits are the values at which coordinates saturate.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct PointCase {
  const char* what;
  ScreenPoint origin;
  double x, y, scale;
  ScreenPoint expected;
};

TEST(MenuPoint, ScalesRoundsHalvesAwayFromZeroAndSaturates) {
  const double nan = std::nan("");
  // The offset is scaled and rounded first, then added to the origin: 3 * 1.5 is 4.5, which rounds
  // to 5 and gives 105, and 10.25 * 2 is 20.5, which gives -1920 + 21 = -1899. The offset and the
  // sum each saturate.
  const PointCase cases[] = {
      {"scale 1.5", {100, 200}, 3, 10.1, 1.5, {105, 215}},
      {"left of the client area", {100, 200}, -3, -10.1, 1.5, {95, 185}},
      {"negative halves away from zero", {0, 0}, -0.5, -1.5, 1, {-1, -2}},
      {"positive halves away from zero", {0, 0}, 0.5, 2.5, 1, {1, 3}},
      {"scale 2", {-1920, 0}, 10.25, 0.25, 2, {-1899, 1}},
      {"offsets saturate", {0, 0}, 1e12, -1e12, 1, {kMax, kMin}},
      {"not a number is 0", {7, 8}, nan, nan, 1, {7, 8}},
      {"sums saturate", {kMax - 1, kMin + 1}, 5, -5, 1, {kMax, kMin}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(menu_point(c.origin, c.x, c.y, c.scale), c.expected) << c.what;
  }
  EXPECT_EQ(scaled_offset(std::numeric_limits<double>::infinity(), 1), kMax);
}

TEST(MenuItems, OnlyExistingItemsOfTheFirstItemsFolder) {
  const std::set<std::string> existing = {"/home/u/Desktop/a", "/home/u/Desktop/b",
                                          "/pub/Desktop/c",
                                          "::{645FF040-5081-101B-9EC6-08002B30309D}"};
  const auto exists = [&](const std::string& p) { return existing.contains(p); };
  const std::string trash = "::{645FF040-5081-101B-9EC6-08002B30309D}";
  // The folder is that of the first item that exists, so /gone does not decide it. An existing
  // ::{...} item goes together with items of the desktop folder given as the third argument,
  // whichever of them comes first.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"/home/u/Desktop/a", "/pub/Desktop/c", "/home/u/Desktop/b"},
       {"/home/u/Desktop/a", "/home/u/Desktop/b"}},
      {{"/pub/Desktop/c", "/home/u/Desktop/a"}, {"/pub/Desktop/c"}},
      {{"/gone", "/home/u/Desktop/b", trash}, {"/home/u/Desktop/b", trash}},
      {{trash, "/home/u/Desktop/a"}, {trash, "/home/u/Desktop/a"}},
      {{"/gone", "::{00000000-0000-0000-0000-000000000000}"}, {}},
  };
  for (const auto& [paths, kept] : cases) {
    EXPECT_EQ(menu_items(paths, exists, "/home/u/Desktop/"), kept) << paths.front();
  }
}

// An entry without an id, here the one that opens a submenu, is shown by its label in brackets.
std::vector<std::string> ids(const std::vector<platform::PopupItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.id.empty() ? "[" + item.label + "]" : item.id);
  return out;
}

TEST(MenuEntries, SelectionAndBackgroundMenus) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ids(selection_menu(true, {{"gedit.desktop", "Text Editor"}}, false)),
            (V{"open", "[Open With]", "cut", "copy", "rename", "delete", "properties"}));
  EXPECT_EQ(selection_menu(true, {{"gedit.desktop", "Text Editor"}}, true)[1].children.at(0).id,
            "openwith:gedit.desktop");
  EXPECT_EQ(ids(selection_menu(false, {}, true)), (V{"open", "properties"}));
  EXPECT_EQ(ids(background_menu(true)), (V{"paste", "newfolder", "explore", "properties"}));
  EXPECT_EQ(background_menu(true)[0].label, "Klistra in");
  // The new folder is named as the entry reads, in the menu's language.
  for (const bool swedish : {true, false}) {
    EXPECT_EQ(background_menu(swedish)[1].label, swedish ? "Ny mapp" : "New folder");
    EXPECT_EQ(new_folder_name(swedish), background_menu(swedish)[1].label);
  }
  // The verb ends at the colon, so it is the same whichever program follows.
  EXPECT_EQ(verb_of("openwith:gedit.desktop"), "openwith");
  EXPECT_EQ(verb_of("rename"), "rename");
}

}  // namespace
}  // namespace corvastel::shell
