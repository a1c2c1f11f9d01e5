// Who may include what, and what each folder's code is called. Only the
// platform layer includes the toolkit's headers; includes never run upwards
// (the application host above the shell, the shell above the store, the
// files and the configuration, those above the platform layer); each
// namespace is named after the folders its files lie in.
#include <gtest/gtest.h>

#include <algorithm>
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

// Each layer with the layers it may include besides itself.
struct Layer {
  const char* folder;
  std::vector<std::string> may_include;
};

const std::vector<Layer> kLayers = {
    {"platform", {}},
    {"config", {"platform"}},
    {"files", {"platform"}},
    {"store", {"platform"}},
    {"shell", {"platform", "config", "files", "store"}},
    {"app", {"platform", "config", "files", "store", "shell"}},
};

TEST(Layering, IncludesNeverRunUpwards) {
  std::vector<std::string> offences;
  for (const Layer& layer : kLayers) {
    for (const auto& include : includes_in(layer.folder)) {
      for (const Layer& other : kLayers) {
        const std::string prefix = std::string(other.folder) + "/";
        const bool allowed =
            other.folder == std::string(layer.folder) ||
            std::ranges::find(layer.may_include, other.folder) != layer.may_include.end();
        if (include.target.starts_with(prefix) && !allowed)
          offences.push_back(include.file + " includes " + include.target);
      }
    }
  }
  EXPECT_EQ(offences, std::vector<std::string>{});
}

// Whether `name` is one of the namespaces that the file's folders spell:
// corvastel::<layer>, then each sub-folder the file lies in, outermost first.
// The bare project namespace is allowed too, as it opens forward declarations.
bool names_own_folders(const std::string& name, const std::string& file) {
  std::string spelled = "corvastel";
  if (name == spelled) return true;
  for (const auto& folder : fs::path(file).parent_path()) {
    spelled += "::" + folder.string();
    if (name == spelled) return true;
  }
  return false;
}

TEST(Layering, NamespacesAreNamedAfterTheirFolders) {
  static const std::regex opening(R"(^\s*namespace\s+([A-Za-z_][A-Za-z_0-9:]*)\s*\{)");
  std::vector<std::string> offences;
  for (const Layer& layer : kLayers) {
    const std::string own_prefix = std::string("corvastel::") + layer.folder;
    for (const auto& entry : fs::recursive_directory_iterator(kSources / layer.folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string file = fs::relative(entry.path(), kSources).string();
      std::ifstream text(entry.path());
      for (std::string line; std::getline(text, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, opening)) continue;
        const std::string opened = match[1];
        if (!opened.starts_with("corvastel")) continue;  // relative names within the project's
        // Another layer's namespace, opened in full to declare its names.
        const bool other_layer = opened.starts_with("corvastel::") && opened != own_prefix &&
                                 !opened.starts_with(own_prefix + "::");
        if (!other_layer && !names_own_folders(opened, file))
          offences.push_back(file + " opens namespace " + opened);
      }
    }
  }
  EXPECT_EQ(offences, std::vector<std::string>{});
}

}  // namespace
