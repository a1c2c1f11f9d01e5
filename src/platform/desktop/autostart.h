#pragma once
// Start with the session: an XDG autostart entry,
// <config>/autostart/<identifier>.desktop, whose command is this executable
// with fixed launch arguments.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

// One argument of a desktop entry's Exec key, quoted so that it reads back as
// exactly these bytes, before the key file's own string escapes.
std::string exec_argument(std::string_view argument);

class Autostart {
 public:
  // `config_dir` is the user's configuration folder ($XDG_CONFIG_HOME).
  Autostart(std::filesystem::path config_dir, std::string identifier, std::string name,
            std::string executable, std::vector<std::string> arguments);

  // For `executable`, in the user's configuration folder.
  static Autostart in_user_config(std::string identifier, std::string name, std::string executable,
                                  std::vector<std::string> arguments);

  const std::filesystem::path& entry_path() const { return entry_; }

  // True when the entry exists and the desktop would start it (not hidden,
  // not switched off).
  bool is_enabled() const;
  // Writes the entry; answers an error text on failure.
  std::optional<std::string> enable() const;
  // Removes the entry; a missing entry is no error.
  std::optional<std::string> disable() const;

 private:
  std::filesystem::path entry_;
  std::string name_;
  std::string executable_;
  std::vector<std::string> arguments_;
};

}  // namespace corvastel::platform
