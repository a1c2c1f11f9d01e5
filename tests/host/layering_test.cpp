// Who may include what. Only the platform layer includes the toolkit's
// headers; the platform layer includes nothing of the subsystems above it; the
// shell takes nothing of the application host but its shared state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = CORVASTEL_SOURCE_DIR;

struct Include {
  std::string file;    // relative to src/
  std::string target;  // as written between the brackets or quotes
};

std::vector<Include> includes_in(const std::string& folder) {
  static const std::regex directive(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSources / folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), kSources).string();
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      std::smatch match;
      if (std::regex_search(line, match, directive)) found.push_back({name, match[1]});
    }
  }
  return found;
}

bool starts_with_any(const std::string& text, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

bool is_toolkit_header(const std::string& target) {
  return starts_with_any(
      target, {"gtk/", "gdk/", "gdk-pixbuf/", "gio/", "glib", "X11/", "libsoup/", "webkit2/",
               "jsc/", "JavaScriptCore/", "libayatana-appindicator"});
}

TEST(Layering, OnlyThePlatformLayerIncludesTheToolkit) {
  std::vector<std::string> offences;
  for (const char* folder : {"app", "config", "files", "shell", "store"}) {
    for (const auto& include : includes_in(folder)) {
      if (is_toolkit_header(include.target))
        offences.push_back(include.file + " includes " + include.target);
    }
  }
  EXPECT_EQ(offences, std::vector<std::string>{});
}

TEST(Layering, ThePlatformLayerIncludesNothingAboveIt) {
  std::vector<std::string> offences;
  for (const auto& include : includes_in("platform")) {
    if (starts_with_any(include.target, {"app/", "config/", "files/", "shell/", "store/"}))
      offences.push_back(include.file + " includes " + include.target);
  }
  EXPECT_EQ(offences, std::vector<std::string>{});
}

TEST(Layering, TheShellTakesOnlyTheSharedStateFromTheApplicationHost) {
  std::vector<std::string> offences;
  for (const auto& include : includes_in("shell")) {
    if (include.target.starts_with("app/") && include.target != "app/app_state.h")
      offences.push_back(include.file + " includes " + include.target);
  }
  EXPECT_EQ(offences, std::vector<std::string>{});
}

}  // namespace
