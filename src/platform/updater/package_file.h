#pragma once
// A downloaded update of the executable: written into a private file beside
// the executable, and renamed over it once it has been checked.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvastel::platform {

// Why the executable cannot be replaced by this user (a package-managed
// install lies in a folder the user may not write), or nothing.
std::optional<std::string> replace_problem(const std::filesystem::path& executable);

// Removes the files of downloads that never finished beside the executable
// (the program ended or was killed while one was under way): this user's own
// files of the names that `PackageFile::beside` makes. Any download under way
// in this process fails with its file gone, so only call it when none may go
// on: before a new one, and at exit.
void remove_unfinished_packages(const std::filesystem::path& executable);

class PackageFile {
 public:
  // A new private file (mode 0600) in the executable's folder.
  static std::variant<PackageFile, std::string> beside(const std::filesystem::path& executable);
  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&&) = delete;
  PackageFile(const PackageFile&) = delete;
  // Removes the file unless it was installed.
  ~PackageFile();

  const std::filesystem::path& path() const { return path_; }

  std::optional<std::string> write(std::string_view bytes);
  // Writes everything out to the disk and closes the file.
  std::optional<std::string> finish();
  // Makes the file executable and renames it over `executable`, in one step
  // for anyone who starts it.
  std::optional<std::string> install_over(const std::filesystem::path& executable);

 private:
  PackageFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_ = -1;
  bool installed_ = false;
};

}  // namespace corvastel::platform
