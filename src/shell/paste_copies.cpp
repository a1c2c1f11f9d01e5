/*
 * Copies the sources one after another into a folder, recording each finished copy. paste_copies
 * runs the same work and hands the report to files::whole for a single outcome.
 */
#include "shell/paste_copies.h"

#include <sys/stat.h>

#include <utility>

#include "files/path_text.h"
#include "platform/os/os_name.h"

namespace corvastel::shell {
namespace {

bool is_folder(const std::string& path) {
  struct stat info {};
  return !files::names_no_file(path) &&
         ::stat(platform::os_name_from_text(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

files::Partial<files::MovedItem> paste_copies_partly(const std::vector<std::string>& paths,
                                                     const std::string& dest_dir) {
  files::Partial<files::MovedItem> report;
  if (!is_folder(dest_dir)) {
    report.failure = files::Failure{std::string(files::kNotAFolder)};
    return report;
  }
  for (const auto& source : paths) {
    const auto name = files::file_name(source);
    if (!name) continue;
    // Chosen inside the loop, once earlier copies are in place, so two sources of the same name
    // get different targets.
    const std::string target = files::unique_target_path(dest_dir, *name);
    // Copying /a into /a/b would make /a/b/a, inside its own source, and the copy would keep
    // meeting its own output.
    if (is_folder(source) && files::path_within(target, source)) continue;
    if (auto failure = files::copy_recursive(source, target)) {
      report.failure = std::move(failure);
      break;
    }
    report.done.push_back({source, target, true});
  }
  return report;
}

files::Outcome<std::vector<files::MovedItem>> paste_copies(const std::vector<std::string>& paths,
                                                           const std::string& dest_dir) {
  return files::whole(paste_copies_partly(paths, dest_dir));
}

}  // namespace corvastel::shell
