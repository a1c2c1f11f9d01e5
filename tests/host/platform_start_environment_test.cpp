// What this process adds to its environment as it starts, and the
// environment as given that the programs it starts inherit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/launch_context.h"
#include "platform/os/start_environment.h"
#include "platform/runtime/start_environment_settings.h"

namespace corvastel::platform {
namespace {

// Checks how environment variables are chosen, set and filtered. The first test feeds drawing
// facts to start_environment_settings and compares the names and values it returns, without
// touching the environment. Others change this process's real environment under names of their own
// and unset them at the end, so that tests sharing the process don't see each other's leftovers.
// The last one depends on order: the environment as given must be taken before the variable that
// it is expected to lack is set.
std::vector<std::string> names(const std::vector<EnvironmentSetting>& settings) {
  std::vector<std::string> out;
  for (const auto& setting : settings) out.push_back(setting.name);
  return out;
}

TEST(StartEnvironment, GlSwitchesOnlyWhereNothingIsEverComposited) {
  // One row of the table: the facts, whether there is a manager, and the names expected. Names are
  // compared as a list, so their order counts too.
  struct Case {
    const char* name;
    DrawingFacts facts;
    bool manager;
    std::vector<std::string> expected;
  };
  // Expected wherever views may composite. The compositing switch is in this list as well, so its
  // presence decides nothing; its value does.
  const std::vector<std::string> allocator{"GLIBC_TUNABLES", "JSC_largeHeapSize",
                                           "WEBKIT_DISABLE_COMPOSITING_MODE"};
  const std::vector<std::string> never_composited{"GLIBC_TUNABLES", "JSC_largeHeapSize",
                                                  "WEBKIT_DISABLE_COMPOSITING_MODE", "GDK_GL"};
  // The last two names are added only when nothing is composited and there is no GPU either; with
  // a GPU the list ends at GDK_GL.
  const std::vector<std::string> never_composited_no_gpu{"GLIBC_TUNABLES",
                                                         "JSC_largeHeapSize",
                                                         "WEBKIT_DISABLE_COMPOSITING_MODE",
                                                         "GDK_GL",
                                                         "WEBKIT_DISABLE_DMABUF_RENDERER",
                                                         "WEBKIT_WEB_RENDER_DEVICE_FILE"};
  // The first three facts are: told never to composite, told to composite, has a GPU. Being told
  // wins over the rest: {true, false, true} with a manager still gives the never-composited list,
  // and {false, true, false} without one gives the allocator list. Told nothing, it takes both a
  // missing GPU and a missing manager to rule compositing out.
  const Case cases[] = {
      {"no GPU, no manager", {false, false, false, std::nullopt}, false, never_composited_no_gpu},
      {"no GPU, a manager", {false, false, false, std::nullopt}, true, allocator},
      {"told never to composite, no GPU, a manager",
       {true, false, false, std::nullopt},
       true,
       never_composited_no_gpu},
      {"told never to composite, a GPU", {true, false, true, std::nullopt}, true, never_composited},
      {"a GPU, no manager", {false, false, true, std::nullopt}, false, allocator},
      {"told to composite, no GPU, no manager",
       {false, true, false, std::nullopt},
       false,
       allocator},
  };
  for (const auto& c : cases) {
    const auto settings = start_environment_settings(c.facts, c.manager);
    EXPECT_EQ(names(settings), c.expected) << c.name;
    // Where views may composite the switch only holds its place: "0" tells
    // the engine nothing.
    const bool may_composite = c.expected == allocator;
    for (const auto& [name, value] : settings)
      if (name == "WEBKIT_DISABLE_COMPOSITING_MODE")
        EXPECT_EQ(value, may_composite ? "0" : "1") << c.name;
  }
}

TEST(StartEnvironment, ReplacingKeepsWhatTheUserGave) {
  ::setenv("CORVASTEL_TEST_GIVEN", "the user's", 1);
  ::unsetenv("CORVASTEL_TEST_ABSENT");
  // The same call meets both cases: a variable that already has a value keeps it, and one that is
  // absent takes the new value.
  replace_in_start_environment("CORVASTEL_TEST_GIVEN", "ours");
  replace_in_start_environment("CORVASTEL_TEST_ABSENT", "ours");
  EXPECT_STREQ(::getenv("CORVASTEL_TEST_GIVEN"), "the user's");
  EXPECT_STREQ(::getenv("CORVASTEL_TEST_ABSENT"), "ours");
  ::unsetenv("CORVASTEL_TEST_GIVEN");
  ::unsetenv("CORVASTEL_TEST_ABSENT");
}

TEST(StartEnvironment, SetsOnlyWhatIsUnset) {
  ::unsetenv("CORVASTEL_TEST_UNSET");
  ::setenv("CORVASTEL_TEST_GIVEN", "the user's", 1);
  // The result names just the variables that were really set, so the one the user gave is left out
  // of it.
  EXPECT_EQ(set_unset({{"CORVASTEL_TEST_UNSET", "ours"}, {"CORVASTEL_TEST_GIVEN", "ours"}}),
            std::vector<std::string>{"CORVASTEL_TEST_UNSET"});
  EXPECT_STREQ(::getenv("CORVASTEL_TEST_UNSET"), "ours");
  EXPECT_STREQ(::getenv("CORVASTEL_TEST_GIVEN"), "the user's");
  ::unsetenv("CORVASTEL_TEST_UNSET");
  ::unsetenv("CORVASTEL_TEST_GIVEN");
}

TEST(StartEnvironment, EntriesWithoutTheNamedOnes) {
  // Names must match up to the "=": removing GDK_GL drops "GDK_GL=disable" but keeps both the
  // longer GDK_GL_X and the shorter GDK. "EMPTY=" goes although its value is empty, and ABSENT
  // matches nothing. The closing nullptr ends the array, as in environ.
  const char* const environment[] = {"PATH=/bin", "GDK_GL=disable", "GDK_GL_X=kept",
                                     "EMPTY=",    "GDK=kept",       nullptr};
  EXPECT_EQ(entries_without(environment, {"GDK_GL", "EMPTY", "ABSENT"}),
            (std::vector<std::string>{"PATH=/bin", "GDK_GL_X=kept", "GDK=kept"}));
  // With nothing to remove, all five entries come back; the closing nullptr is not one of them.
  EXPECT_EQ(entries_without(environment, {}).size(), 5u);
}

// Callers pass the name with its "=", since a bare name would also match longer names that begin
// with it.
bool has_entry(const std::vector<std::string>& entries, const std::string& prefix) {
  for (const auto& entry : entries) {
    if (entry.starts_with(prefix)) return true;
  }
  return false;
}

// A library may set a variable once the process runs (the engine is told
// never to composite once the display shows that nothing is composited):
// the programs started for the user get the environment as it was given all
// the same, through either way of starting them.
TEST(StartEnvironment, WhatIsSetSinceTheStartIsNotPassedOn) {
  environment_as_given();  // the start, unless an earlier test has taken it
  ::setenv("CORVASTEL_TEST_SET_SINCE", "1", 1);

  const auto given = environment_as_given();
  EXPECT_FALSE(has_entry(given, "CORVASTEL_TEST_SET_SINCE=")) << "what was set since";
  EXPECT_TRUE(has_entry(given, "PATH=")) << "what was given";
  // The other view of the same difference: names that are set now but were not in the environment
  // at the start.
  const auto not_given = names_not_given();
  EXPECT_NE(std::find(not_given.begin(), not_given.end(), "CORVASTEL_TEST_SET_SINCE"),
            not_given.end());

  const auto context = launch_context_as_given();
  // The returned array and its strings belong to the caller, and g_strfreev frees both.
  const std::unique_ptr<char*, decltype(&g_strfreev)> launched(
      g_app_launch_context_get_environment(context.get()), &g_strfreev);
  std::vector<std::string> entries;
  for (char** entry = launched.get(); entry && *entry; ++entry) entries.emplace_back(*entry);
  EXPECT_FALSE(has_entry(entries, "CORVASTEL_TEST_SET_SINCE=")) << "a launched program's";
  EXPECT_TRUE(has_entry(entries, "PATH=")) << "a launched program's";
  ::unsetenv("CORVASTEL_TEST_SET_SINCE");
}

}  // namespace
}  // namespace corvastel::platform
