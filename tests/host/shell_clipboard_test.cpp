// The file clipboard against a real X clipboard, with xclip as the other
// program: what we cut or copy it reads in the file managers' form, and what
// it offers we paste.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/app.h"
#include "shell/clipboard_formats.h"
#include "shell/paste_list.h"
#include "shell/shell_commands.h"
#include "support/capturing_responder.h"
#include "support/child_process.h"
#include "support/display_lock.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

using corvastel_test::ChildProcess;
using testing::CapturingResponder;
using testing::TempDir;

// The fixture joins the app under test to xclip processes on the same display. Either side can own
// the clipboard, and each read is answered by the owner's event loop, so the helpers pump ours
// while they wait. Files live in a temporary folder made for each test.
class FileClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);
    if (!app_) GTEST_SKIP() << "no application without a display: " << error;
    if (::access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is not installed";
    // The clipboard belongs to the display and not to one process, so another test on the same
    // display could replace what this one offers. The lock is a member and is held until the
    // fixture is destroyed.
    lock_ = std::make_unique<testing::DisplayLock>();
    ASSERT_TRUE(lock_->held());
    ASSERT_TRUE(dir_.made());
  }

  // Runs xclip to its end while our main loop answers it; its output.
  std::string xclip_reads(const std::string& target) {
    // When our app owns the clipboard, xclip's request is answered from our own main loop. A
    // blocking wait for the child would leave both waiting for each other, so its exit is polled
    // with a zero timeout between turns of the loop.
    auto child = ChildProcess::start({"xclip", "-selection", "clipboard", "-o", "-t", target});
    EXPECT_TRUE(child);
    if (!child) return "";
    std::optional<int> status;
    testing::pump_until(
        [&] { return (status = child->wait_for_exit(std::chrono::milliseconds(0))).has_value(); });
    return child->take_output();
  }

  // xclip takes the clipboard and offers the text as the one target, until
  // it is ended.
  ChildProcess xclip_offers(const std::string& target, const std::string& text) {
    // The counter gives each offer its own file, offer-0, then offer-1, so a second offer in one
    // test does not overwrite the text of the first.
    const std::string file = dir_ / ("offer-" + std::to_string(offers_++));
    testing::write_file(file, text);
    // With -quiet xclip stays in the foreground, so the child started here is the process that
    // owns the clipboard, and ending it ends the offer.
    auto child = ChildProcess::start(
        {"xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i", file});
    EXPECT_TRUE(child);
    // Once it answers its own target, it holds the clipboard.
    testing::pump_until([&] { return xclip_reads(target) == text; });
    return std::move(*child);
  }

  // The paste answers through a responder, possibly after this call has returned, so the responder
  // is shared. The result is either the array of pasted items or the error, as answer() hands it
  // back.
  platform::OrderedJson paste(const std::string& dest) {
    auto responder = std::make_shared<CapturingResponder>();
    shell::clipboard_paste(*app_, dest, responder);
    return answer(*responder);
  }

  // A paste in batches: the list read once, then a batch at a time.
  platform::OrderedJson files() {
    // The command fills list_, and batch() then pastes from that same object. A test must
    // therefore call files() before its first batch().
    auto responder = std::make_shared<CapturingResponder>();
    shell::clipboard_files(*app_, list_, responder);
    return answer(*responder);
  }

  // Unlike a paste, a batch returns its result directly. std::get throws if the result holds the
  // other alternative, so a refused command fails the test here, while a failed item is reported
  // inside the answer under "error".
  platform::OrderedJson batch(const std::string& dest, std::vector<std::string> paths) {
    return std::get<platform::OrderedJson>(shell::paste_batch(*app_, *list_, dest, paths));
  }

  platform::OrderedJson answer(CapturingResponder& responder) {
    // An error wins over a value, and both come back as JSON, so a test can compare the result
    // with an error text such as "not-a-folder" directly.
    EXPECT_TRUE(testing::pump_until([&] { return responder.answered(); }));
    if (auto error = responder.error()) return *error;
    return responder.value();
  }

  std::unique_ptr<platform::App> app_;
  std::unique_ptr<testing::DisplayLock> lock_;
  TempDir dir_;
  int offers_ = 0;
  std::shared_ptr<shell::PasteList> list_ = std::make_shared<shell::PasteList>();
};

TEST_F(FileClipboard, WhatWeCutIsReadAsCutFollowedByTheAddresses) {
  testing::write_file(dir_ / "a b.txt");
  std::filesystem::create_directory(dir_ / "folder");
  // The middle path names a shell item, not a file. It is left out of the lists, the two real
  // paths keep their order, and the call still answers true.
  const auto result = shell::clipboard_copy(
      *app_, {dir_ / "a b.txt", "::{645FF040-5081-101B-9EC6-08002B30309D}", dir_ / "folder"}, true);
  ASSERT_EQ(std::get<platform::OrderedJson>(result), true);

  const std::string a = "file://" + dir_.path() + "/a%20b.txt";
  const std::string folder = "file://" + dir_.path() + "/folder";
  // The same two items in each form: the GNOME one puts the verb first and has no line end after
  // the last address, while the URI list ends every address with CR LF. The space in the name
  // becomes %20.
  EXPECT_EQ(xclip_reads("x-special/gnome-copied-files"), "cut\n" + a + "\n" + folder);
  EXPECT_EQ(xclip_reads("text/uri-list"), a + "\r\n" + folder + "\r\n");
  // A URI list has no place for a verb, so this separate target carries the cut as "1".
  EXPECT_EQ(xclip_reads("application/x-kde-cutselection"), "1");

  ASSERT_EQ(
      std::get<platform::OrderedJson>(shell::clipboard_copy(*app_, {dir_ / "a b.txt"}, false)),
      true);
  // The new copy replaces the earlier cut completely: one address is left and the verb has
  // changed.
  EXPECT_EQ(xclip_reads("x-special/gnome-copied-files"), "copy\n" + a);
}

TEST_F(FileClipboard, OnlyShellPathsAnswerFalseAndLeaveTheClipboardAlone) {
  // A known file goes on the clipboard first, so that a clipboard left alone can be told from one
  // that was emptied.
  testing::write_file(dir_ / "kept.txt");
  ASSERT_EQ(
      std::get<platform::OrderedJson>(shell::clipboard_copy(*app_, {dir_ / "kept.txt"}, false)),
      true);
  const auto result =
      shell::clipboard_copy(*app_, {"::{645FF040-5081-101B-9EC6-08002B30309D}"}, true);
  EXPECT_EQ(std::get<platform::OrderedJson>(result), false);
  EXPECT_EQ(xclip_reads("x-special/gnome-copied-files"),
            "copy\nfile://" + dir_.path() + "/kept.txt");
}

TEST_F(FileClipboard, AFileManagersCopyIsPastedAsCopiesUnderFreeNames) {
  std::filesystem::create_directories(dir_ / "src/tree/inner");
  testing::write_file(dir_ / "src/a.txt", "alpha");
  testing::write_file(dir_ / "src/tree/inner/b.txt", "beta");
  std::filesystem::create_directory(dir_ / "dest");
  // The list ends with a line break, which must not count as a third, empty item: the paste below
  // reports exactly two.
  auto owner = xclip_offers(
      "x-special/gnome-copied-files",
      "copy\nfile://" + dir_.path() + "/src/a.txt\nfile://" + dir_.path() + "/src/tree\n");

  const std::string dest = dir_ / "dest";
  platform::OrderedJson first = paste(dest);
  ASSERT_TRUE(first.is_array()) << first.dump();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["from"], dir_ / "src/a.txt");
  EXPECT_EQ(first[0]["to"], dest + "/a.txt");
  EXPECT_EQ(first[0]["copied"], true);
  EXPECT_EQ(first[1]["to"], dest + "/tree");
  EXPECT_EQ(testing::read_file(dest + "/tree/inner/b.txt"), "beta");
  EXPECT_TRUE(testing::exists(dir_ / "src/a.txt")) << "a copy leaves the source";

  // The clipboard still holds the list: a second paste copies again.
  platform::OrderedJson second = paste(dest);
  // Now a.txt and tree are taken in the destination, so both get the number 2. For a file it goes
  // before the extension, "a (2).txt", and for a folder at the end, "tree (2)".
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["to"], dest + "/a (2).txt");
  EXPECT_EQ(second[1]["to"], dest + "/tree (2)");
  EXPECT_EQ(testing::read_file(dest + "/a (2).txt"), "alpha");

  // The destination is an existing file here, so the whole paste answers with an error in place of
  // an array.
  EXPECT_EQ(paste(dir_ / "src/a.txt"), "not-a-folder");
}

TEST_F(FileClipboard, AFolderIsNeverPastedIntoItself) {
  std::filesystem::create_directories(dir_ / "tree/sub");
  testing::write_file(dir_ / "other.txt");
  // The destination tree/sub lies inside the copied tree, and copying it there would make the copy
  // contain itself. That item is passed over without an error, and the one after it is still
  // pasted, which leaves one record.
  auto owner =
      xclip_offers("x-special/gnome-copied-files",
                   "copy\nfile://" + dir_.path() + "/tree\nfile://" + dir_.path() + "/other.txt");
  const platform::OrderedJson pasted = paste(dir_ / "tree/sub");
  ASSERT_EQ(pasted.size(), 1u) << pasted.dump();
  EXPECT_EQ(pasted[0]["to"], dir_ / "tree/sub/other.txt");
  EXPECT_FALSE(testing::exists(dir_ / "tree/sub/tree"));
}

TEST_F(FileClipboard, ACopySourceThatIsGoneStopsWithTheSystemsError) {
  auto owner =
      xclip_offers("x-special/gnome-copied-files", "copy\nfile://" + dir_.path() + "/missing.txt");
  std::filesystem::create_directory(dir_ / "dest");
  const platform::OrderedJson answer = paste(dir_ / "dest");
  ASSERT_TRUE(answer.is_string()) << answer.dump();
  // On Linux error 2 is ENOENT, no such file or directory. The answer is then a string and not an
  // array, so a caller has to check the type before reading records.
  EXPECT_NE(answer.get<std::string>().find("(os error 2)"), std::string::npos) << answer.dump();
}

TEST_F(FileClipboard, AFileManagersCutIsPastedAsAMove) {
  testing::write_file(dir_ / "moving.txt", "m");
  std::filesystem::create_directory(dir_ / "dest");
  // The verb in the first line decides: "cut" gives a record with copied false, and the source is
  // gone afterwards.
  auto owner =
      xclip_offers("x-special/gnome-copied-files", "cut\nfile://" + dir_.path() + "/moving.txt");
  const platform::OrderedJson moved = paste(dir_ / "dest");
  ASSERT_EQ(moved.size(), 1u) << moved.dump();
  EXPECT_EQ(moved[0]["to"], dir_ / "dest/moving.txt");
  EXPECT_EQ(moved[0]["copied"], false);
  EXPECT_FALSE(testing::exists(dir_ / "moving.txt"));
}

TEST_F(FileClipboard, APlainUriListIsACopy) {
  testing::write_file(dir_ / "listed.txt", "l");
  std::filesystem::create_directory(dir_ / "dest");
  // No verb comes with this target and no KDE flag is offered, so the source must stay. The
  // comment line and the http address are skipped, which leaves one of the three lines to paste.
  auto owner = xclip_offers("text/uri-list", "# a comment\r\nfile://" + dir_.path() +
                                                 "/listed.txt\r\nhttp://example.invalid/x\r\n");
  const platform::OrderedJson pasted = paste(dir_ / "dest");
  ASSERT_EQ(pasted.size(), 1u) << pasted.dump();
  EXPECT_EQ(pasted[0]["copied"], true);
  EXPECT_TRUE(testing::exists(dir_ / "listed.txt"));
}

TEST_F(FileClipboard, TextOnlyAnswersTheEmptyList) {
  // A clipboard without files is not an error: the paste answers an empty array and the
  // destination stays empty.
  auto owner = xclip_offers("UTF8_STRING", "just words");
  std::filesystem::create_directory(dir_ / "dest");
  EXPECT_EQ(paste(dir_ / "dest"), platform::OrderedJson::array());
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "dest"));
}

// A batch's answer: the targets it reports done, and its failure or null.
std::pair<std::vector<std::string>, platform::OrderedJson> batch_answer(
    const platform::OrderedJson& answer) {
  // at() throws when a key is absent, so an answer of another shape fails the test instead of
  // passing as an empty result.
  std::vector<std::string> done;
  for (const auto& record : answer.at("done")) done.push_back(record.at("to"));
  return {done, answer.at("error")};
}

TEST_F(FileClipboard, APasteInBatchesReportsEachItemAndStopsAtTheFirstFailure) {
  std::filesystem::create_directory(dir_ / "src");
  // Each file holds its own name as content, so the last check can tell which source a copy came
  // from.
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
    testing::write_file(dir_ / (std::string("src/") + name), name);
  // A named pipe is neither a regular file nor a folder, and opening one to read can block until a
  // writer comes. The batch that reaches it must stop with error 22, which is EINVAL on Linux.
  ASSERT_EQ(::mkfifo((dir_ / "src/pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "dest");
  const std::string src = dir_ / "src";
  const std::string dest = dir_ / "dest";
  std::string list = "copy";
  for (const char* name : {"a.txt", "b.txt", "missing", "c.txt", "pipe", "d.txt"})
    list += "\nfile://" + src + "/" + name;
  auto owner = xclip_offers("x-special/gnome-copied-files", list);

  const platform::OrderedJson listed = files();
  // The batches paste from the list read when the paste began: the owner
  // may go (or offer the list only once) meanwhile.
  owner.kill();
  owner.wait_for_exit(std::chrono::seconds(10));
  EXPECT_EQ(listed["cut"], false);
  // The missing file and the pipe are listed like the others: reading the list does not judge the
  // items, and each failure shows up only when a batch reaches it.
  EXPECT_EQ(listed["paths"],
            platform::OrderedJson::array({src + "/a.txt", src + "/b.txt", src + "/missing",
                                          src + "/c.txt", src + "/pipe", src + "/d.txt"}));

  // Each batch copies its items in its order, answers what it did, and stops
  // at the first failure with what came before it kept (and on disk).
  struct Case {
    // The source paths passed to the batch, in the order in which they are to be pasted.
    std::vector<std::string> only;
    // The target paths the batch must report, up to the first failure.
    std::vector<std::string> done;
    std::string error;  // a part of the failure's text; "" for none
  };
  // The cases share one destination and depend on their order. The second batch stops before
  // c.txt, so the third still finds that name free, and d.txt stays free until the last case
  // because both earlier batches naming it stop first. By then a.txt exists from the first case,
  // hence "a (2).txt".
  const Case cases[] = {
      {{src + "/a.txt"}, {dest + "/a.txt"}, ""},
      {{src + "/b.txt", src + "/missing", src + "/c.txt"}, {dest + "/b.txt"}, "(os error 2)"},
      {{src + "/c.txt", src + "/pipe", src + "/d.txt"}, {dest + "/c.txt"}, "(os error 22)"},
      // Nothing but what the clipboard held is pasted: the whole batch is
      // refused before anything is done.
      {{src + "/d.txt", dir_ / "elsewhere.txt"}, {}, "not-on-clipboard"},
      {{src + "/d.txt", src + "/a.txt"}, {dest + "/d.txt", dest + "/a (2).txt"}, ""},
  };
  for (const auto& c : cases) {
    const auto [done, error] = batch_answer(batch(dest, c.only));
    EXPECT_EQ(done, c.done) << c.only.front();
    if (c.error.empty())
      EXPECT_TRUE(error.is_null()) << error.dump();
    else
      EXPECT_NE(error.get<std::string>().find(c.error), std::string::npos) << error.dump();
  }
  std::vector<std::string> on_disk;
  for (const auto& entry : std::filesystem::directory_iterator(dest))
    on_disk.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison. A
  // space sorts before a dot, which puts "a (2).txt" ahead of "a.txt". Neither the missing file
  // nor the pipe left anything behind.
  std::sort(on_disk.begin(), on_disk.end());
  EXPECT_EQ(on_disk, (std::vector<std::string>{"a (2).txt", "a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(testing::read_file(dest + "/a (2).txt"), "a.txt");
}

TEST_F(FileClipboard, ACutInBatchesMovesOnlyTheBatchsItems) {
  for (const char* name : {"a.txt", "b.txt"}) testing::write_file(dir_ / name, name);
  std::filesystem::create_directory(dir_ / "dest");
  auto owner =
      xclip_offers("x-special/gnome-copied-files",
                   "cut\nfile://" + dir_.path() + "/a.txt\nfile://" + dir_.path() + "/b.txt");
  // This call is needed for more than its check: it reads the list, with its cut flag, that the
  // batch below works from.
  EXPECT_EQ(files()["cut"], true);
  const platform::OrderedJson answer = batch(dir_ / "dest", {dir_ / "a.txt"});
  ASSERT_EQ(answer["done"].size(), 1u) << answer.dump();
  EXPECT_EQ(answer["done"][0]["to"], dir_ / "dest/a.txt");
  EXPECT_EQ(answer["done"][0]["copied"], false);
  EXPECT_TRUE(answer["error"].is_null());
  EXPECT_FALSE(testing::exists(dir_ / "a.txt"));
  EXPECT_TRUE(testing::exists(dir_ / "b.txt")) << "an item of no batch stays where it was";
}

TEST_F(FileClipboard, NoFilesOnTheClipboardListsNone) {
  auto owner = xclip_offers("UTF8_STRING", "just words");
  const platform::OrderedJson listed = files();
  EXPECT_EQ(listed["cut"], false);
  EXPECT_EQ(listed["paths"], platform::OrderedJson::array());
}

// A missing value for files means that the text is not such a list at all, which differs from a
// list that names no files.
struct FormatCase {
  const char* text;
  std::optional<shell::CopiedFiles> files;
};

TEST(ClipboardFormats, FileManagerListsAreReadLineByLine) {
  using shell::CopiedFiles;
  // The first line must be "cut" or "copy": another verb, an address in its place or an empty text
  // gives no result. Both kinds of line end are accepted, a final one adds no entry, and "copy"
  // alone is a valid list of none.
  const FormatCase cases[] = {
      {"cut\nfile:///a\nfile:///b", CopiedFiles{true, {"file:///a", "file:///b"}}},
      {"copy\r\nfile:///a\r\n", CopiedFiles{false, {"file:///a"}}},
      {"copy", CopiedFiles{false, {}}},
      {"move\nfile:///a", std::nullopt},
      {"file:///a", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto files = shell::read_gnome_copied_files(c.text);
    // This must stop the test on a mismatch, since the checks below read c.files whenever files
    // has a value.
    ASSERT_EQ(files.has_value(), c.files.has_value()) << c.text;
    if (!files) continue;
    EXPECT_EQ(files->cut, c.files->cut) << c.text;
    EXPECT_EQ(files->uris, c.files->uris) << c.text;
  }
  // Comment lines and blank lines are dropped, and the last address counts even without a line
  // end.
  EXPECT_EQ(shell::read_uri_list("#c\r\nfile:///a\r\n\r\nfile:///b"),
            (std::vector<std::string>{"file:///a", "file:///b"}));
  EXPECT_TRUE(shell::read_kde_cut_selection("1"));
  EXPECT_FALSE(shell::read_kde_cut_selection("0"));
  EXPECT_FALSE(shell::read_kde_cut_selection(""));
}

TEST_F(FileClipboard, AHungOwnerHoldsThePasteNoLongerThanAMoment) {
  // A program that takes the clipboard and never answers for it.
  auto hung = ChildProcess::start({CORVASTEL_X_CLIENT, "hung-clipboard"});
  ASSERT_TRUE(hung);
  std::string said;  // its window id, once it owns the clipboard
  // The paste may start only after the other process owns the clipboard, or it would ask the
  // previous owner and prove nothing. Output can arrive in pieces, so it is gathered until there
  // is some.
  ASSERT_TRUE(testing::pump_until([&] {
    said += hung->take_output();
    return !said.empty();
  }));
  // Within the test's bound, far short of the toolkit's own half minute per
  // request, the paste answers: nothing was on the clipboard.
  EXPECT_EQ(paste(dir_.path()), platform::OrderedJson::array());
  // Our own offers are read again once the owner has gone.
  hung->kill();
  hung->wait_for_exit(std::chrono::seconds(10));
}

}  // namespace
}  // namespace corvastel
