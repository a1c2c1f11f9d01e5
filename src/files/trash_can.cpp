#include "files/trash_can.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <variant>

#include "files/item_name.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/rename_no_replace.h"
#include "platform/desktop/user_dirs.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// A record's file name is the item's name in the Trash followed by the suffix,
// and no file name is longer than this.
constexpr size_t kMaxFileName = NAME_MAX;
constexpr int kMaxCandidates = 10000;

struct TrashDir {
  std::string files;
  std::string info;
  std::string top;  // the file system's top folder; "" for the home Trash
};

using TrashFound = std::variant<TrashDir, int>;  // the Trash, or errno

// Makes the folder (one level) unless it exists; answers 0 or errno.
int make_private_dir(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  return errno;
}

int make_private_dirs(const std::string& path) {
  const auto parent = parent_path(path);
  if (parent && *parent != "/" && !parent->empty()) {
    struct stat info {};
    if (::stat(parent->c_str(), &info) != 0)
      if (const int error = make_private_dirs(*parent)) return error;
  }
  return make_private_dir(path);
}

// The files and info folders inside a Trash folder, made where missing.
TrashFound inside(const std::string& trash, std::string top) {
  const std::string files = trash + "/files";
  const std::string info = trash + "/info";
  if (const int error = make_private_dir(files)) return error;
  if (const int error = make_private_dir(info)) return error;
  return TrashDir{files, info, std::move(top)};
}

// The top folder of the file system that holds `folder`: the last folder on
// the way up that is still on its device.
std::string top_of(std::string folder, dev_t device) {
  while (folder != "/") {
    const auto up = parent_path(folder);
    struct stat info {};
    if (!up || ::stat(up->c_str(), &info) != 0 || info.st_dev != device) break;
    folder = *up;
  }
  return folder;
}

// A folder that nobody else could have put in our way: a real folder (not a
// link) of this user.
bool own_dir(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The Trash of another file system: the shared ".Trash" folder of its top
// when an administrator made one (a real, sticky folder), else a ".Trash-uid"
// folder of our own there.
TrashFound top_trash(const std::string& top) {
  const std::string uid = std::to_string(::getuid());
  const std::string shared = join_path(top, ".Trash");
  struct stat info {};
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
    const std::string own = shared + "/" + uid;
    if (make_private_dir(own) == 0 && own_dir(own)) return inside(own, top);
  }
  const std::string own = join_path(top, ".Trash-" + uid);
  if (const int error = make_private_dir(own)) return error;
  if (!own_dir(own)) return EPERM;
  return inside(own, top);
}

// The Trash for an item on `device`: the home Trash on its own device, else
// the Trash at the top of the item's file system.
TrashFound trash_for(const std::string& folder, dev_t device) {
  const std::string data = platform::user_data_dir();
  if (!data.empty() && data.front() == '/' && make_private_dirs(data) == 0) {
    struct stat info {};
    if (::stat(data.c_str(), &info) == 0 && info.st_dev == device) {
      const std::string home = data + "/Trash";
      if (const int error = make_private_dir(home)) return error;
      return inside(home, "");
    }
  }
  return top_trash(top_of(folder, device));
}

// Percent-encoded as an address's path is: only unreserved characters and
// "/" stay as they are.
std::string escaped(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string deletion_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// The first `limit` bytes of `text`, never ending inside a UTF-8 sequence.
std::string_view cut(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The item's name in the Trash for attempt n: the name itself, then numbered;
// cut so that its record's name still fits.
std::string trash_name(const std::string& name, int n) {
  auto [stem, extension] = split_stem_extension(name);
  const std::string number = n == 1 ? "" : " (" + std::to_string(n) + ")";
  const size_t room = kMaxFileName - kInfoSuffix.size();
  if (extension.size() + number.size() >= room / 2) {
    stem = name;
    extension.clear();
  }
  return std::string(cut(stem, room - number.size() - extension.size())) + number + extension;
}

// Writes all of `bytes` and closes the file; answers 0 or errno.
int write_whole(platform::UniqueFd fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ::close(fd.release()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> trash_item(const std::string& item) {
  const auto folder = parent_path(item);
  const auto name = file_name(item);
  if (!folder || !name || names_no_file(item)) return os_error_text(EINVAL);
  struct stat info {};
  if (::lstat(item.c_str(), &info) != 0) return os_error_text(errno);
  const TrashFound trash = trash_for(*folder, info.st_dev);
  if (const int* error = std::get_if<int>(&trash)) return os_error_text(*error);
  const TrashDir& dir = std::get<TrashDir>(trash);

  // The home Trash records the absolute path; a file system's own Trash
  // records it from that file system's top, which may be mounted elsewhere
  // next time.
  std::string original = item;
  if (!dir.top.empty()) original = item.substr(dir.top == "/" ? 1 : dir.top.size() + 1);
  const std::string record =
      "[Trash Info]\nPath=" + escaped(original) + "\nDeletionDate=" + deletion_date() + "\n";

  for (int n = 1; n <= kMaxCandidates; ++n) {
    const std::string in_trash = trash_name(*name, n);
    const std::string info_file = dir.info + "/" + in_trash + std::string(kInfoSuffix);
    // Taking the record's name claims the item's name in the Trash.
    platform::UniqueFd fd(
        ::open(info_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
      if (errno == EEXIST) continue;
      return os_error_text(errno);
    }
    if (const int error = write_whole(std::move(fd), record)) {
      ::unlink(info_file.c_str());
      return os_error_text(error);
    }
    const int error = rename_no_replace(item, dir.files + "/" + in_trash);
    if (error == 0) return std::nullopt;
    ::unlink(info_file.c_str());
    if (error != EEXIST) return os_error_text(error);
  }
  return os_error_text(EEXIST);
}

}  // namespace corvastel::files
