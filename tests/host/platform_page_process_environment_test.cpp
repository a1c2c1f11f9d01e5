// What the page processes find in their environment, and the environment
// set only while they start.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/page_process_environment.h"
#include "platform/runtime/scoped_environment.h"

namespace corvastel::platform {
namespace {

std::vector<std::string> names(const std::vector<EnvironmentSetting>& settings) {
  std::vector<std::string> out;
  for (const auto& setting : settings) out.push_back(setting.name);
  return out;
}

TEST(PageProcessEnvironment, GlSwitchesOnlyWhereNothingIsEverComposited) {
  struct Case {
    const char* name;
    DrawingFacts facts;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> allocator{"GLIBC_TUNABLES"};
  const std::vector<std::string> without_gl{"GLIBC_TUNABLES", "WEBKIT_DISABLE_DMABUF_RENDERER",
                                            "WEBKIT_WEB_RENDER_DEVICE_FILE"};
  const Case cases[] = {
      {"told never to composite, no GPU", {true, false, false, std::nullopt}, without_gl},
      {"told never to composite, a GPU", {true, false, true, std::nullopt}, allocator},
      {"may composite, no GPU", {false, false, false, std::nullopt}, allocator},
      {"told to composite", {false, true, false, std::nullopt}, allocator},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names(page_process_environment(c.facts)), c.expected) << c.name;
}

TEST(ScopedEnvironment, SetsWhatIsUnsetAndTakesOnlyThatAwayAgain) {
  g_unsetenv("CORVASTEL_TEST_UNSET");
  g_setenv("CORVASTEL_TEST_GIVEN", "the user's", TRUE);
  {
    const ScopedEnvironment scoped(
        {{"CORVASTEL_TEST_UNSET", "ours"}, {"CORVASTEL_TEST_GIVEN", "ours"}});
    EXPECT_STREQ(g_getenv("CORVASTEL_TEST_UNSET"), "ours");
    EXPECT_STREQ(g_getenv("CORVASTEL_TEST_GIVEN"), "the user's");
  }
  EXPECT_EQ(g_getenv("CORVASTEL_TEST_UNSET"), nullptr);
  EXPECT_STREQ(g_getenv("CORVASTEL_TEST_GIVEN"), "the user's");
  g_unsetenv("CORVASTEL_TEST_GIVEN");
}

}  // namespace
}  // namespace corvastel::platform
