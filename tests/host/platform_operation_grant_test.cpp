// Framework operations pass the grant check in the application itself, so
// every path into them (the HTTP bridge, a web view's message channel) is
// checked the same way.
#include <gtest/gtest.h>

#include <memory>

#include "support/capturing_responder.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

TEST(PlatformOperationGrant, RefusesBeforeTheOperationRuns) {
  bool ran = false;
  platform::AppBuilder builder;
  builder.operations.emplace_back("opener:open_url",
                                  [&ran](platform::App&, const std::string&, const platform::Json&,
                                         std::shared_ptr<platform::Responder> responder) {
                                    ran = true;
                                    responder->resolve(nullptr);
                                  });
  std::string error;
  platform::Context context = testing::minimal_context();
  context.grant.operations.insert("opener:open_url");
  auto app = platform::App::build(std::move(builder), std::move(context), &error);
  if (!app) GTEST_SKIP() << "no display: " << error;

  struct Case {
    const char* operation;
    const char* label;
  };
  // Not granted, a window outside the grant, and a granted operation for no window.
  for (const auto& c : {Case{"process:exit", "desk-0"}, Case{"opener:open_url", "other"},
                        Case{"opener:open_url", ""}, Case{"app:version", "desk-0"}}) {
    auto responder = std::make_shared<testing::CapturingResponder>();
    app->handle_operation(c.operation, c.label, platform::Json::object(), responder);
    ASSERT_TRUE(responder->answered());
    EXPECT_EQ(responder->error(),
              std::string("operation ") + c.operation + " is not allowed for window " + c.label);
  }
  EXPECT_FALSE(ran);

  auto granted = std::make_shared<testing::CapturingResponder>();
  app->handle_operation("opener:open_url", "desk-3", platform::Json::object(), granted);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(granted->error());
}

}  // namespace
}  // namespace corvastel
