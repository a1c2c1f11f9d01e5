#include "files/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvastel::files {
namespace {

// The kernel refused the no-replace flag itself, not the rename: file
// systems without it (exFAT through FUSE, NFS) answer EINVAL, kernels
// without renameat2 ENOSYS.
bool no_replace_refused(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The file system keeps no second name for a file (FAT and exFAT answer
// EPERM), or this one may not have another.
bool hard_link_refused(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// Renames only when nothing is at `to` when looked at.
int checked_rename(const std::string& from, const std::string& to) {
  struct stat taken {};
  if (::lstat(to.c_str(), &taken) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

// Where the kernel refuses RENAME_NOREPLACE, the rename falls back to forms
// that still never replace an item that exists:
// - a file (or link) gets its new name as a hard link, which the kernel
//   refuses when the name is taken, and then loses its old one; should that
//   fail, the new name goes again and the file stays as it was. This is as
//   atomic as the flag: nothing is ever replaced.
// - a folder, and a file where the file system has no hard links, is renamed
//   after a look that the new name is free. Only an item made at that name in
//   the instant between the look and the rename could be replaced; for a
//   folder the kernel refuses that too unless the newcomer is an empty folder.
int rename_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int error = errno;
  if (!no_replace_refused(error)) return error;

  struct stat source {};
  if (::lstat(from.c_str(), &source) != 0) return errno;
  if (!S_ISDIR(source.st_mode)) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) == 0) return 0;
      const int unlink_error = errno;
      ::unlink(to.c_str());
      return unlink_error;
    }
    if (!hard_link_refused(errno)) return errno;
  }
  return checked_rename(from, to);
}

}  // namespace corvastel::files
