#include "files/known_folders.h"

#include "platform/desktop/user_dirs.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

KnownFolders known_folders() {
  using platform::UserDir;
  const auto text = [](const std::string& bytes) { return platform::text_from_os_name(bytes); };
  KnownFolders out;
  out.desktop = text(platform::user_dir(UserDir::desktop));
  out.public_desktop = "";
  out.downloads = text(platform::user_dir(UserDir::downloads));
  out.documents = text(platform::user_dir(UserDir::documents));
  out.pictures = text(platform::user_dir(UserDir::pictures));
  out.home = text(platform::home_dir());
  return out;
}

platform::OrderedJson to_json(const KnownFolders& folders) {
  platform::OrderedJson out = platform::OrderedJson::object();
  out["desktop"] = folders.desktop;
  out["public_desktop"] = folders.public_desktop;
  out["downloads"] = folders.downloads;
  out["documents"] = folders.documents;
  out["pictures"] = folders.pictures;
  out["home"] = folders.home;
  return out;
}

}  // namespace corvastel::files
