// Cut, copy and paste of files through the desktop's clipboard, in the forms
// file managers use, so each side pastes what the other cut or copied.
#include <chrono>
#include <memory>
#include <string_view>

#include "files/partly_json.h"
#include "platform/desktop/clipboard.h"
#include "platform/os/os_name.h"
#include "platform/runtime/app.h"
#include "shell/clipboard_formats.h"
#include "shell/paste_copies.h"
#include "shell/paste_list.h"
#include "shell/shell_commands.h"
#include "shell/shell_items.h"

namespace corvastel::shell {
namespace {

using Found = std::function<void(std::optional<CopiedFiles>)>;
using Clock = std::chrono::steady_clock;

// A paste waits this long in all for the clipboard's owner: a program that
// hangs holding the clipboard must not hold the paste.
constexpr auto kPasteWait = std::chrono::seconds(1);

// The file list on the clipboard: the file managers' own form first, else a
// plain URI list with its cut marker; nothing when there is no list or the
// owner did not answer by the deadline.
void read_copied_files(Clock::time_point deadline, Found found) {
  platform::request_clipboard(
      std::string(kGnomeCopiedFiles), deadline, [found, deadline](std::optional<std::string> text) {
        if (auto files = text ? read_gnome_copied_files(*text) : std::nullopt)
          return found(std::move(files));
        platform::request_clipboard(
            std::string(kUriList), deadline, [found, deadline](std::optional<std::string> list) {
              auto uris = list ? read_uri_list(*list) : std::vector<std::string>{};
              if (uris.empty()) return found(std::nullopt);
              platform::request_clipboard(
                  std::string(kKdeCutSelection), deadline,
                  [found, uris = std::move(uris)](std::optional<std::string> marker) mutable {
                    found(CopiedFiles{marker && read_kde_cut_selection(*marker), std::move(uris)});
                  });
            });
      });
}

// The clipboard's files as paths, and whether they were cut.
struct Pasteable {
  bool cut = false;
  std::vector<std::string> paths;
};

void read_pasteable(Clock::time_point deadline, std::function<void(Pasteable)> done) {
  read_copied_files(deadline, [done = std::move(done)](std::optional<CopiedFiles> files) {
    Pasteable out;
    if (files) {
      out.cut = files->cut;
      for (const auto& uri : files->uris) {
        if (auto path = platform::path_of_file_uri(uri))
          out.paths.push_back(platform::text_from_os_name(*path));
      }
    }
    done(std::move(out));
  });
}

// A batch named a path that the list read when its paste began did not hold.
constexpr std::string_view kNotOnClipboard = "not-on-clipboard";

template <class T>
platform::CommandResult to_result(const files::Outcome<T>& outcome) {
  if (const auto* failure = std::get_if<files::Failure>(&outcome))
    return platform::CommandError{failure->text};
  return files::to_json(std::get<T>(outcome));
}

}  // namespace

platform::CommandResult clipboard_copy(platform::App&, std::vector<std::string> paths, bool cut) {
  CopiedFiles files{cut, {}};
  for (const auto& path : paths) {
    if (is_shell_path(path) || path.find('\0') != std::string::npos) continue;
    std::string uri = platform::file_uri(platform::os_name_from_text(path));
    if (!uri.empty()) files.uris.push_back(std::move(uri));
  }
  if (files.uris.empty()) return platform::OrderedJson(false);
  const bool taken = platform::offer_clipboard({
      {std::string(kGnomeCopiedFiles), write_gnome_copied_files(files)},
      {std::string(kUriList), write_uri_list(files.uris)},
      {std::string(kKdeCutSelection), cut ? "1" : "0"},
  });
  return platform::OrderedJson(taken);
}

void clipboard_files(platform::App&, std::shared_ptr<PasteList> list,
                     std::shared_ptr<platform::Responder> responder) {
  read_pasteable(Clock::now() + kPasteWait,
                 [list = std::move(list), responder = std::move(responder)](Pasteable files) {
                   list->begin(files.cut, files.paths);
                   platform::OrderedJson out = platform::OrderedJson::object();
                   out["cut"] = files.cut;
                   out["paths"] = std::move(files.paths);
                   responder->resolve(std::move(out));
                 });
}

void clipboard_paste(platform::App&, std::string dest_dir,
                     std::shared_ptr<platform::Responder> responder) {
  read_pasteable(Clock::now() + kPasteWait, [dest_dir = std::move(dest_dir),
                                             responder = std::move(responder)](Pasteable files) {
    if (files.paths.empty()) return responder->resolve(platform::OrderedJson::array());
    if (files.cut) return responder->respond(to_result(files::move_paths(files.paths, dest_dir)));
    responder->respond(to_result(paste_copies(files.paths, dest_dir)));
  });
}

platform::CommandResult paste_batch(platform::App&, const PasteList& list, std::string dest_dir,
                                    std::vector<std::string> paths) {
  const auto cut = list.cut_if_held(paths);
  if (!cut)
    return files::partly_json(platform::OrderedJson::array(),
                              files::Failure{std::string(kNotOnClipboard)});
  const auto report =
      *cut ? files::move_paths_partly(paths, dest_dir) : paste_copies_partly(paths, dest_dir);
  return files::partly_json(files::to_json(report.done), report.failure);
}

}  // namespace corvastel::shell
