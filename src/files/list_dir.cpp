#include "files/list_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>

#include "files/dir_handle.h"
#include "files/entry_rules.h"
#include "files/path_text.h"
#include "files/small_file.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/file_view_settings.h"
#include "platform/os/os_name.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

// The names that the folder's ".hidden" file hides, one a line.
std::set<std::string, std::less<>> hidden_names(int folder) {
  std::set<std::string, std::less<>> names;
  const auto text = small_file(folder, ".hidden");
  if (!text) return names;
  size_t at = 0;
  while (at < text->size()) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    if (end > at) names.emplace(text->substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// The label of a launcher: its own name, as the desktop's file managers show
// it; nothing when the file is no launcher.
std::optional<std::string> launcher_label(int folder, const char* name, const std::string& ext) {
  if (ext != "desktop") return std::nullopt;
  const auto contents = small_file(folder, name);
  if (!contents) return std::nullopt;
  return platform::desktop_entry_name(*contents);
}

}  // namespace

std::vector<FolderEntry> list_dir(const std::string& folder, bool is_public) {
  std::vector<FolderEntry> entries;
  if (folder.empty() || names_no_file(folder)) return entries;
  const bool extensions_hidden = platform::hide_file_extensions().value_or(1) != 0;

  const std::string os_folder = platform::os_name_from_text(folder);
  const int fd = ::open(os_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return entries;
  DirHandle dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return entries;
  }
  const auto hidden = hidden_names(fd);

  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || skipped_entry_name(name) || hidden.contains(name)) continue;
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;

    FolderEntry out;
    out.name = platform::text_from_os_name(name);
    out.path = join_path(folder, out.name);
    // A link to a folder is listed as what it is: a link, not a folder.
    out.is_dir = S_ISDIR(info.st_mode);
    if (out.is_dir) {
      out.label = platform::display_text(name);
    } else {
      out.ext = entry_extension(name);
      out.size = static_cast<uint64_t>(info.st_size);
      out.label =
          launcher_label(fd, entry->d_name, out.ext).value_or(file_label(name, extensions_hidden));
    }
    out.modified = unix_millis(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    out.is_public = is_public;
    entries.push_back(std::move(out));
  }
  return entries;
}

}  // namespace corvastel::files
