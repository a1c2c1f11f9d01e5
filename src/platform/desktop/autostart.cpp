#include "platform/desktop/autostart.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

constexpr const char* kGroup = "Desktop Entry";

// Characters that the Exec rules reserve; an argument holding any of them,
// or none at all, is quoted.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

std::string os_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace

std::string exec_argument(std::string_view argument) {
  std::string escaped;
  bool quote = argument.empty();
  for (const char c : argument) {
    if (kReserved.find(c) != std::string_view::npos) quote = true;
    // Inside quotes a backslash escapes the quote, backtick, dollar and
    // backslash; a literal percent sign is doubled everywhere.
    if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return quote ? "\"" + escaped + "\"" : escaped;
}

Autostart::Autostart(std::filesystem::path config_dir, std::string identifier, std::string name,
                     std::string executable, std::vector<std::string> arguments)
    : entry_(config_dir / "autostart" / (identifier + ".desktop")),
      name_(std::move(name)),
      executable_(std::move(executable)),
      arguments_(std::move(arguments)) {}

Autostart Autostart::in_user_config(std::string identifier, std::string name,
                                    std::string executable, std::vector<std::string> arguments) {
  return Autostart(g_get_user_config_dir(), std::move(identifier), std::move(name),
                   std::move(executable), std::move(arguments));
}

bool Autostart::is_enabled() const {
  GKeyFilePtr file(g_key_file_new());
  if (!g_key_file_load_from_file(file.get(), entry_.c_str(), G_KEY_FILE_NONE, nullptr))
    return false;
  const auto flag = [&](const char* key, bool missing) {
    GError* raw = nullptr;
    const gboolean value = g_key_file_get_boolean(file.get(), kGroup, key, &raw);
    GErrorPtr error(raw);
    return error ? missing : value != FALSE;
  };
  return !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true);
}

std::optional<std::string> Autostart::enable() const {
  if (executable_.empty()) return "the executable's path cannot be found";
  std::string command = exec_argument(executable_);
  for (const auto& argument : arguments_) command += " " + exec_argument(argument);

  GKeyFilePtr file(g_key_file_new());
  g_key_file_set_string(file.get(), kGroup, "Type", "Application");
  g_key_file_set_string(file.get(), kGroup, "Name", name_.c_str());
  // The string setter adds the key file's escapes (a backslash doubled), which
  // the reader removes before it applies the Exec quoting.
  g_key_file_set_string(file.get(), kGroup, "Exec", command.c_str());
  // A session skips an entry whose program is gone, so removing the program
  // leaves no start that fails at every login.
  g_key_file_set_string(file.get(), kGroup, "TryExec", executable_.c_str());
  g_key_file_set_boolean(file.get(), kGroup, "Terminal", FALSE);
  g_key_file_set_boolean(file.get(), kGroup, "X-GNOME-Autostart-enabled", TRUE);

  std::error_code made;
  std::filesystem::create_directories(entry_.parent_path(), made);
  GError* raw = nullptr;
  if (!g_key_file_save_to_file(file.get(), entry_.c_str(), &raw)) {
    GErrorPtr error(raw);
    return error ? std::string(error->message) : "the autostart entry cannot be written";
  }
  return std::nullopt;
}

std::optional<std::string> Autostart::disable() const {
  if (::unlink(entry_.c_str()) != 0 && errno != ENOENT) return os_error_text(errno);
  return std::nullopt;
}

}  // namespace corvastel::platform
