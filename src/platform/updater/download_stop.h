#pragma once
// The user's stop of a download under way: asked for from any thread, it
// ends the request at once, even while it waits for the server.
#include <gio/gio.h>

#include <atomic>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

class DownloadStop {
 public:
  DownloadStop() : cancellable_(adopt(g_cancellable_new())) {}
  DownloadStop(const DownloadStop&) = delete;
  DownloadStop& operator=(const DownloadStop&) = delete;

  void request() {
    requested_ = true;
    g_cancellable_cancel(cancellable_.get());
  }
  bool requested() const { return requested_; }
  // Cancelled once a stop is asked for; a request connects to it.
  GCancellable* cancellable() const { return cancellable_.get(); }

 private:
  GObjectPtr<GCancellable> cancellable_;
  std::atomic<bool> requested_ = false;
};

}  // namespace corvastel::platform
