/*
 * Asks the session for each user folder and keeps only an absolute path that leads to an existing
 * directory, turned into page text. A folder that fails this stays in the struct and in its JSON
 * form as "", so readers find every key whatever the session offers.
 */
#include "files/known_folders.h"

#include <sys/stat.h>

#include "platform/desktop/user_dirs.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

KnownFolders known_folders() {
  using platform::UserDir;
  // A folder named by the session but missing (a deleted Desktop, a
  // Downloads that was never made) cannot be found: "".
  const auto text = [](const std::string& bytes) -> std::string {
    struct stat info {};
    // The empty test comes first because front() needs a character. stat follows links, so a link
    // to a folder counts as one.
    if (bytes.empty() || bytes.front() != '/' || ::stat(bytes.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode))
      return "";
    return platform::text_from_os_name(bytes);
  };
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
