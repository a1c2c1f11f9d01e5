// File operations on folders the user may not change or read. Root ignores
// permissions, so the operations run in a child process that has given up
// root for the unprivileged user "nobody" (as a user without root, the test
// runs them as that user).
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "files/item_operations.h"
#include "files/list_dir.h"
#include "files/os_error.h"
#include "files/transfer.h"
#include "support/failure_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace corvastel::files {
namespace {

using testing::exists;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr uid_t kNobody = 65534;

// Runs each step in one child process without root and answers what each
// answered, in order; a line per step.
std::vector<std::string> run_unprivileged(const std::vector<std::function<std::string()>>& steps) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(2);
    for (const auto& step : steps) {
      std::string line = step();
      for (char& c : line)
        if (c == '\n') c = ' ';
      line += '\n';
      if (::write(ends[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child failed";
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A listing's error text, or the number of its entries.
std::string listing(const std::string& folder) {
  const auto outcome = list_dir(folder, false);
  if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
  return std::to_string(std::get<std::vector<FolderEntry>>(outcome).size()) + " entries";
}

class Permissions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    // The folders of the test are reached by the unprivileged user; each
    // says by its mode what that user may do there.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    make("open", 0777);
    make("read-only", 0755);
    make("unreadable", 0333);
    make("data", 0777);
    write_file(at("read-only/a.txt"), "a");
    write_file(at("open/b.txt"), "b");
    write_file(at("unreadable/hidden.txt"), "h");
    ::chmod(at("open/b.txt").c_str(), 0666);
    if (::geteuid() == 0) {
      // Owned by root, the read-only folder is read-only to "nobody".
      ASSERT_EQ(::chown(at("open").c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(at("open/b.txt").c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(at("data").c_str(), kNobody, kNobody), 0);
    } else {
      ASSERT_EQ(::chmod(at("read-only").c_str(), 0555), 0);
    }
    env_.set("XDG_DATA_HOME", at("data"));
  }
  void make(const std::string& name, mode_t mode) {
    ASSERT_EQ(::mkdir(at(name).c_str(), 0700), 0);
    ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
  }
  std::string at(const std::string& name) const { return dir_ / name; }
  TempDir dir_;
  testing::ScopedEnv env_;
};

TEST_F(Permissions, ReadOnlyAndUnreadableFoldersChangeNothingAndSayWhy) {
  const std::string denied = os_error_text(EACCES);
  const std::string trash_denied = "Error during a `trash` operation: " + denied;
  const struct {
    const char* what;
    std::function<std::string()> step;
    std::string expected;
  } cases[] = {
      {"rename in a read-only folder",
       [&] { return error_of(rename_path(at("read-only/a.txt"), "c.txt")); }, denied},
      {"new folder in a read-only folder",
       [&] { return error_of(make_folder(at("read-only"), "New")); }, denied},
      {"move out of a read-only folder",
       [&] { return error_of(move_paths({at("read-only/a.txt")}, at("open"))); }, denied},
      {"move into a read-only folder",
       [&] { return error_of(move_paths({at("open/b.txt")}, at("read-only"))); }, denied},
      {"trash from a read-only folder",
       [&] {
         const auto failure = trash_paths({at("read-only/a.txt")});
         return failure ? failure->text : "";
       },
       trash_denied},
      {"list an unreadable folder", [&] { return listing(at("unreadable")); }, denied},
      {"list a read-only folder", [&] { return listing(at("read-only")); }, "1 entries"},
  };
  std::vector<std::function<std::string()>> steps;
  for (const auto& c : cases) steps.push_back(c.step);
  const auto answers = run_unprivileged(steps);
  ASSERT_EQ(answers.size(), std::size(cases));
  for (size_t i = 0; i < answers.size(); ++i)
    EXPECT_EQ(answers[i], cases[i].expected) << cases[i].what;

  EXPECT_EQ(read_file(at("read-only/a.txt")), "a");
  EXPECT_EQ(read_file(at("open/b.txt")), "b");
  EXPECT_FALSE(exists(at("read-only/New")));
  EXPECT_FALSE(exists(at("open/a.txt")));
  // The refused trash left no record behind.
  std::error_code none;
  for (const auto& entry : std::filesystem::directory_iterator(at("data/Trash/info"), none))
    ADD_FAILURE() << "a record stayed: " << entry.path();
}

// What a step over several items did, as one line: the names done, then the
// failure that stopped it.
template <class T, class Name>
std::string told(const Partial<T>& report, Name name) {
  std::string line = "done:";
  for (const auto& item : report.done) line += " " + name(item);
  return line + "; failed: " + (report.failure ? report.failure->text : "no");
}

TEST_F(Permissions, APartlyRunSaysWhatItDidBeforeTheItemItCouldNotDo) {
  for (const char* name : {"open/c.txt", "open/d.txt", "open/e.txt", "open/f.txt"}) {
    write_file(at(name), name);
    ::chmod(at(name).c_str(), 0666);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(at(name).c_str(), kNobody, kNobody), 0);
    }
  }
  const std::string denied = os_error_text(EACCES);
  const auto base = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  const auto answers = run_unprivileged({
      [&] {
        return told(move_paths_partly({at("open/c.txt"), at("read-only/a.txt"), at("open/d.txt")},
                                      at("data")),
                    [&](const MovedItem& m) { return base(m.from) + ">" + base(m.to); });
      },
      [&] {
        return told(trash_paths_partly({at("open/e.txt"), at("read-only/a.txt"), at("open/f.txt")}),
                    base);
      },
  });
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], "done: c.txt>c.txt; failed: " + denied);
  EXPECT_EQ(answers[1], "done: e.txt; failed: Error during a `trash` operation: " + denied);
  EXPECT_TRUE(exists(at("data/c.txt")));
  EXPECT_EQ(read_file(at("open/d.txt")), "open/d.txt");
  EXPECT_FALSE(exists(at("open/e.txt")));
  EXPECT_EQ(read_file(at("open/f.txt")), "open/f.txt");
  EXPECT_EQ(read_file(at("read-only/a.txt")), "a");
}

}  // namespace
}  // namespace corvastel::files
