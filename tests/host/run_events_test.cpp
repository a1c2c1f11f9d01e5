// The exit path: an exit without a code is refused, one with a code goes on,
// and the exit event writes every pending document before the loop ends.
#include "app/run_events.h"

#include <gtest/gtest.h>

#include "store/document_files.h"
#include "store/json_file.h"
#include "store/store.h"
#include "support/store_files.h"
#include "support/test_app.h"

namespace corvastel::app {
namespace {

TEST(RunEvents, TheLastWindowClosingIsRefusedQuitWritesPendingDocuments) {
  testing::TempDir dir;
  std::string error;
  auto app = testing::build_test_app({}, &error);
  if (!app) GTEST_SKIP() << "no display: " << error;
  auto store = std::make_shared<store::Store>(root(dir));
  app->states().manage(store);

  std::vector<std::string> seen;
  const int code = app->run([&](platform::App& a, platform::RunEvent& event) {
    switch (event.kind) {
      case platform::RunEventKind::Ready:
        store::store_set(*store, "settings", "layout", platform::Json{{"v", 1}}, false, {});
        a.request_exit(std::nullopt);  // as when the last window closes
        a.request_exit(0);             // as the tray's quit
        break;
      case platform::RunEventKind::ExitRequested:
        on_run_event(a, event);
        seen.push_back(event.exit_request->prevented ? "refused" : "goes on");
        break;
      case platform::RunEventKind::Exit:
        on_run_event(a, event);
        seen.push_back("exit");
        break;
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"refused", "goes on", "exit"}));
  // No writer thread runs here: only the exit flush can have written it.
  EXPECT_EQ(store::read_json_file(store::document_path(root(dir), "layout")),
            (platform::Json{{"v", 1}}));
}

}  // namespace
}  // namespace corvastel::app
