/*
 * Each alias pairs std::unique_ptr with a stateless deleter that calls the release function for
 * its handle type, so the owned reference is dropped when the pointer is reset or goes out of
 * scope. GObjects come in through adopt or retain, which differ only in whether the count is
 * raised first.
 */
#pragma once
// Small owning wrappers for GLib/GObject handles.
#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <utility>

namespace corvastel::platform {

struct GObjectUnref {
  void operator()(gpointer p) const noexcept {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference that the caller already owns ("transfer full").
template <class T>
GObjectPtr<T> adopt(T* p) {
  return GObjectPtr<T>(p);
}
// Adds a reference of our own to a borrowed object ("transfer none").
template <class T>
GObjectPtr<T> retain(T* p) {
  // This ref pairs with the unref in the deleter, so the lender's own reference stays intact; null
  // gives an empty pointer.
  if (p) g_object_ref(p);
  return GObjectPtr<T>(p);
}

struct GFreeDeleter {
  void operator()(gpointer p) const noexcept { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* e) const noexcept {
    if (e) g_error_free(e);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
  void operator()(GBytes* b) const noexcept {
    if (b) g_bytes_unref(b);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

struct GUriDeleter {
  void operator()(GUri* u) const noexcept {
    if (u) g_uri_unref(u);
  }
};
using GUriPtr = std::unique_ptr<GUri, GUriDeleter>;

struct GKeyFileDeleter {
  void operator()(GKeyFile* f) const noexcept {
    if (f) g_key_file_unref(f);
  }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

struct GMainLoopDeleter {
  void operator()(GMainLoop* l) const noexcept {
    if (l) g_main_loop_unref(l);
  }
};
using GMainLoopPtr = std::unique_ptr<GMainLoop, GMainLoopDeleter>;

struct GSourceDeleter {
  void operator()(GSource* s) const noexcept {
    if (s) {
      // An attached source is also referenced by its context, so unref alone would leave it there
      // to fire; destroy detaches it first.
      g_source_destroy(s);
      g_source_unref(s);
    }
  }
};
using GSourcePtr = std::unique_ptr<GSource, GSourceDeleter>;

}  // namespace corvastel::platform
