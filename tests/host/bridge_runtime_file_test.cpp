// The bridge file: written for local tools, but never over nor away from the
// file of another instance that still runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/bridge/runtime_file.h"
#include "platform/runtime/json.h"
#include "support/child_process.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using corvastel_test::ChildProcess;
using corvastel_test::read_file;

// The stream is a temporary, so it is flushed and closed when the statement ends; the text is
// therefore in the file before a test reads it or constructs a RuntimeFile.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Port 1 and token "theirs" differ from the 2 and "mine" that the tests pass for their own
// instance, so a record written over by ours cannot compare equal to this one.
std::string record_of(pid_t pid) {
  return platform::dump_json(platform::OrderedJson{{"port", 1}, {"token", "theirs"}, {"pid", pid}});
}

TEST(BridgeRuntimeFile, TheFileOfARunningInstanceIsNeitherReplacedNorRemoved) {
  auto other = ChildProcess::start({"sleep", "60"});
  ASSERT_TRUE(other);
  const std::string folder = testing::temporary_folder();
  const std::string path = platform::runtime_file_path(folder);
  // The record must be in place before the RuntimeFile is constructed, and the child must still
  // sleep then, since its pid is what marks the file as taken.
  write_file(path, record_of(other->pid()));
  {
    platform::RuntimeFile mine(folder, 2, "mine");
    // An empty path reports that this instance holds no file.
    EXPECT_EQ(mine.path(), "");
    EXPECT_EQ(read_file(path), record_of(other->pid()));
  }
  // The inner scope has ended, so the destructor has run as well and must have left the record
  // alone.
  EXPECT_EQ(read_file(path), record_of(other->pid()));
}

TEST(BridgeRuntimeFile, AFileLeftByAnEndedInstanceIsReplacedAndOursRemovedAtTheEnd) {
  auto ended = ChildProcess::start({"true"});
  ASSERT_TRUE(ended);
  const pid_t gone = ended->pid();
  // The process must have ended before its pid goes into the record; otherwise this would be the
  // case of a running owner.
  ASSERT_TRUE(ended->wait_for_exit(std::chrono::seconds(20)));
  const std::string folder = testing::temporary_folder();
  const std::string path = platform::runtime_file_path(folder);
  write_file(path, record_of(gone));
  {
    platform::RuntimeFile mine(folder, 2, "mine");
    EXPECT_EQ(mine.path(), path);
    const auto record = platform::Json::parse(read_file(path));
    EXPECT_EQ(record["pid"], ::getpid());
    EXPECT_EQ(record["token"], "mine");
    // Masking with perms::all keeps the nine permission bits, which must be exactly 0600: group
    // and others get nothing.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(BridgeRuntimeFile, AFileThatReplacedOursStaysAtOurEnd) {
  const std::string folder = testing::temporary_folder();
  const std::string path = platform::runtime_file_path(folder);
  {
    platform::RuntimeFile mine(folder, 2, "mine");
    ASSERT_EQ(mine.path(), path);
    const std::string theirs = folder + "/theirs";
    write_file(theirs, record_of(1));
    // A rename swaps another file in under the same path while ours is still held. Source and
    // target share a folder, because rename does not work across file systems.
    ASSERT_EQ(std::rename(theirs.c_str(), path.c_str()), 0);
  }
  EXPECT_EQ(read_file(path), record_of(1));
}

}  // namespace
}  // namespace corvastel
