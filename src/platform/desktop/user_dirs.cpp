/*
 * Looks up the user's folders through GLib and copies each answer into a string, with null
 * becoming empty; only user_dir has GLib reload its folder settings first.
 */
#include "platform/desktop/user_dirs.h"

#include <glib.h>

namespace corvastel::platform {
namespace {

GUserDirectory directory_of(UserDir which) {
  switch (which) {
    case UserDir::desktop:
      return G_USER_DIRECTORY_DESKTOP;
    case UserDir::downloads:
      return G_USER_DIRECTORY_DOWNLOAD;
    case UserDir::documents:
      return G_USER_DIRECTORY_DOCUMENTS;
    case UserDir::pictures:
      return G_USER_DIRECTORY_PICTURES;
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return G_USER_DIRECTORY_DESKTOP;
}

}  // namespace

std::string user_dir(UserDir which) {
  // The user may move a folder while we run; its next lookup follows.
  g_reload_user_special_dirs_cache();
  const char* path = g_get_user_special_dir(directory_of(which));
  return path ? std::string(path) : std::string();
}

std::string home_dir() {
  const char* path = g_get_home_dir();
  return path ? std::string(path) : std::string();
}

std::string user_data_dir() {
  const char* path = g_get_user_data_dir();
  return path ? std::string(path) : std::string();
}

}  // namespace corvastel::platform
