#include "files/list_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <set>

#include "files/dir_handle.h"
#include "files/entry_rules.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/small_file.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/file_view_settings.h"
#include "platform/os/os_name.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

// Errors that say the folder is not there (or is no folder), as against
// errors that kept one that is there from being read.
bool absent_error(int error) { return error == ENOENT || error == ENOTDIR; }

// The names that the folder's ".hidden" file hides, one a line, or the
// shortage that kept it from being read (then hidden files would show).
Outcome<std::set<std::string, std::less<>>> hidden_names(int folder) {
  std::set<std::string, std::less<>> names;
  const auto file = read_small_file(folder, ".hidden");
  if (file.shortage) return Failure{os_error_text(file.shortage)};
  if (!file.contents) return names;
  const std::string& text = *file.contents;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) names.emplace(text.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// The label of a launcher: its own name, as the desktop's file managers show
// it; nothing when the file is no launcher. Sets `shortage` when the
// launcher could not be read for one.
std::optional<std::string> launcher_label(int folder, const char* name, const std::string& ext,
                                          int& shortage) {
  if (ext != "desktop") return std::nullopt;
  const auto file = read_small_file(folder, name);
  shortage = file.shortage;
  if (!file.contents) return std::nullopt;
  return platform::desktop_entry_name(*file.contents);
}

}  // namespace

Outcome<std::vector<FolderEntry>> list_dir(const std::string& folder, bool is_public) {
  std::vector<FolderEntry> entries;
  if (folder.empty() || names_no_file(folder)) return entries;
  const bool extensions_hidden = platform::hide_file_extensions().value_or(1) != 0;

  const std::string os_folder = platform::os_name_from_text(folder);
  platform::UniqueFd fd(::open(os_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    if (absent_error(errno)) return entries;
    return Failure{os_error_text(errno)};
  }
  auto hidden = hidden_names(fd.get());
  if (auto* failure = std::get_if<Failure>(&hidden)) return *failure;
  const auto& hidden_set = std::get<0>(hidden);
  const int dir_fd = fd.get();
  DirHandle dir(::fdopendir(dir_fd));
  if (!dir) return Failure{os_error_text(errno)};
  fd.release();  // the folder stream owns it now

  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      if (errno != 0) return Failure{os_error_text(errno)};
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || skipped_entry_name(name) || hidden_set.contains(name))
      continue;
    struct stat info {};
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      // Gone since the folder was read: it is simply not there.
      if (errno == ENOENT) continue;
      return Failure{os_error_text(errno)};
    }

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
      int shortage = 0;
      auto launcher = launcher_label(dir_fd, entry->d_name, out.ext, shortage);
      if (shortage) return Failure{os_error_text(shortage)};
      out.label = launcher.value_or(file_label(name, extensions_hidden));
    }
    out.modified = unix_millis(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    out.is_public = is_public;
    entries.push_back(std::move(out));
  }
  return entries;
}

}  // namespace corvastel::files
