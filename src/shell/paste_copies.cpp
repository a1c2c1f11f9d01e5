#include "shell/paste_copies.h"

#include <sys/stat.h>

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

files::Outcome<std::vector<files::MovedItem>> paste_copies(const std::vector<std::string>& paths,
                                                           const std::string& dest_dir) {
  if (!is_folder(dest_dir)) return files::Failure{std::string(files::kNotAFolder)};
  std::vector<files::MovedItem> copied;
  for (const auto& source : paths) {
    const auto name = files::file_name(source);
    if (!name) continue;
    const std::string target = files::unique_target_path(dest_dir, *name);
    if (is_folder(source) && files::path_within(target, source)) continue;
    if (auto failure = files::copy_recursive(source, target)) return *failure;
    copied.push_back({source, target, true});
  }
  return copied;
}

}  // namespace corvastel::shell
