// Start with the session: the XDG autostart entry, its Exec line read back the
// way a desktop reads it, and the three operations.
#include "platform/desktop/autostart.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>

#include "platform/runtime/gobject_ptr.h"
#include "support/store_files.h"

namespace corvastel::platform {
namespace {

// The Exec value after the key file's string escapes, split by the quoting
// rules of the Exec key, with its field codes expanded.
std::vector<std::string> exec_arguments(const std::filesystem::path& entry) {
  GKeyFilePtr file(g_key_file_new());
  EXPECT_TRUE(g_key_file_load_from_file(file.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr));
  GCharPtr exec(g_key_file_get_string(file.get(), "Desktop Entry", "Exec", nullptr));
  EXPECT_TRUE(exec);
  if (!exec) return {};
  int argc = 0;
  char** argv = nullptr;
  EXPECT_TRUE(g_shell_parse_argv(exec.get(), &argc, &argv, nullptr)) << exec.get();
  std::vector<std::string> arguments(argv, argv + argc);
  g_strfreev(argv);
  // Then the field codes: "%%" is a literal percent sign.
  for (auto& argument : arguments) {
    for (size_t at = argument.find("%%"); at != std::string::npos; at = argument.find("%%", at + 1))
      argument.erase(at, 1);
  }
  return arguments;
}

TEST(Autostart, TheEntryStartsThisExecutableWithTheLaunchArgument) {
  for (const std::string folder :
       {"plain", "My Apps", "a\"b/$HOME/`x`/c\\d/it's here", "100% sure"}) {
    SCOPED_TRACE(folder);
    testing::TempDir config;
    // A real executable file, since a desktop skips entries whose program is missing.
    const std::string executable = (root(config) / folder / "corvastel").string();
    testing::put_file(executable, "#!/bin/sh\n");
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
    const Autostart service(root(config), "se.tuvsen.corvastel", "Corvastel", executable,
                            {"--autostart"});
    EXPECT_EQ(service.entry_path(), root(config) / "autostart" / "se.tuvsen.corvastel.desktop");
    EXPECT_FALSE(service.is_enabled());
    EXPECT_EQ(service.enable(), std::nullopt);
    EXPECT_TRUE(service.is_enabled());
    EXPECT_EQ(exec_arguments(service.entry_path()),
              (std::vector<std::string>{executable, "--autostart"}));
    // GIO reads it as an application that a session can start. (GIO looks
    // the program up before it expands "%%", so that case cannot pass here.)
    if (folder.find('%') == std::string::npos) {
      GObjectPtr<GDesktopAppInfo> info(
          g_desktop_app_info_new_from_filename(service.entry_path().c_str()));
      ASSERT_TRUE(info);
      EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info.get())), "Corvastel");
    }

    EXPECT_EQ(service.disable(), std::nullopt);
    EXPECT_FALSE(service.is_enabled());
    EXPECT_FALSE(std::filesystem::exists(service.entry_path()));
    EXPECT_EQ(service.disable(), std::nullopt);  // already off: no error
  }
}

TEST(Autostart, TheEntryGoesQuietOnceTheProgramIsRemoved) {
  testing::TempDir config;
  const std::string executable = (root(config) / "My Apps" / "corvastel").string();
  testing::put_file(executable, "#!/bin/sh\n");
  std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
  const Autostart service(root(config), "se.tuvsen.corvastel", "Corvastel", executable,
                          {"--autostart"});
  ASSERT_EQ(service.enable(), std::nullopt);
  GKeyFilePtr file(g_key_file_new());
  ASSERT_TRUE(g_key_file_load_from_file(file.get(), service.entry_path().c_str(), G_KEY_FILE_NONE,
                                        nullptr));
  GCharPtr try_exec(g_key_file_get_string(file.get(), "Desktop Entry", "TryExec", nullptr));
  ASSERT_TRUE(try_exec);
  EXPECT_EQ(try_exec.get(), executable);
  EXPECT_TRUE(GObjectPtr<GDesktopAppInfo>(
      g_desktop_app_info_new_from_filename(service.entry_path().c_str())));

  std::filesystem::remove(executable);
  EXPECT_FALSE(GObjectPtr<GDesktopAppInfo>(
      g_desktop_app_info_new_from_filename(service.entry_path().c_str())));
}

TEST(Autostart, ExecArgumentsAreQuotedOnlyWhenTheyNeedIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"--autostart", "--autostart"},
      {"/usr/bin/corvastel", "/usr/bin/corvastel"},
      {"a b", "\"a b\""},
      {"100%", "100%%"},
      {"a\"b", "\"a\\\"b\""},
      {"$x", "\"\\$x\""},
      {"a\\b", "\"a\\\\b\""},
      {"", "\"\""},
  };
  for (const auto& [argument, expected] : cases) EXPECT_EQ(exec_argument(argument), expected);
}

TEST(Autostart, AnEntryTheUserSwitchedOffIsNotEnabled) {
  testing::TempDir config;
  const Autostart service(root(config), "se.tuvsen.corvastel", "Corvastel", "/usr/bin/c", {});
  for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    testing::put_file(service.entry_path(), std::string("[Desktop Entry]\nType=Application\n"
                                                        "Name=Corvastel\nExec=/usr/bin/c\n") +
                                                line + "\n");
    EXPECT_FALSE(service.is_enabled()) << line;
  }
}

}  // namespace
}  // namespace corvastel::platform
