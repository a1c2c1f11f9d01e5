// The writer thread: a document set reaches its file within about a second,
// with no call on the setting thread.
#include "store/store_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "store/document_files.h"
#include "store/json_file.h"
#include "store/store.h"
#include "support/child_process.h"
#include "support/store_files.h"

namespace corvastel::store {
namespace {

using namespace std::chrono_literals;

// Runs store_writer_loop on a second thread while the test thread only sets a document and rereads
// its file until the new value shows.
TEST(StoreWriter, ASetDocumentReachesItsFileWithoutAFlushByTheCaller) {
  testing::TempDir dir;
  auto store = std::make_shared<Store>(root(dir));
  auto running = std::make_shared<std::atomic<bool>>(true);
  std::thread writer(
      [store, running] { store_writer_loop(store, [running] { return running->load(); }); });

  ASSERT_TRUE(store_set(*store, "desk-0", "layout", platform::Json{{"v", 1}}, false, {}));
  // Rereads the file about every 10 ms and goes on at the first match, so only a failing run lasts
  // the full 20 s.
  EXPECT_TRUE(corvastel_test::eventually(
      [&] {
        return read_json_file(document_path(root(dir), "layout")) == platform::Json{{"v", 1}};
      },
      20s));
  // The file holds v 1 by now, so only a further write by the same running loop can satisfy the
  // next check.
  ASSERT_TRUE(store_set(*store, "desk-0", "layout", platform::Json{{"v", 2}}, false, {}));
  EXPECT_TRUE(corvastel_test::eventually(
      [&] {
        return read_json_file(document_path(root(dir), "layout")) == platform::Json{{"v", 2}};
      },
      20s));
  // Cleared before the join, which waits until the loop has returned.
  running->store(false);
  writer.join();
}

}  // namespace
}  // namespace corvastel::store
