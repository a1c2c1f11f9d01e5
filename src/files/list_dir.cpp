#include "files/list_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "files/dir_handle.h"
#include "files/entry_rules.h"
#include "files/path_text.h"
#include "platform/desktop/file_view_settings.h"
#include "platform/os/os_name.h"

namespace corvastel::files {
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

  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || skipped_entry_name(name)) continue;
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
      out.label = file_label(name, extensions_hidden);
    }
    out.modified = unix_millis(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    out.is_public = is_public;
    entries.push_back(std::move(out));
  }
  return entries;
}

}  // namespace corvastel::files
