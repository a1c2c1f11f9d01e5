/*
 * Fetches one address with a blocking libsoup request and sorts each failure into an UpdateFault.
 * The request has one cancellable, which three parties can cancel: the watchdog thread on a
 * timeout, the redirect handler on an address that is not allowed, and the caller's stop through
 * StopLink. Cancelling only makes the blocked send or read fail; each party leaves a flag, and the
 * failed lambda reads these flags to tell why. The body passes through a loop that counts the
 * bytes before it hands a chunk on.
 */
#include "platform/updater/http_get.h"

#include <libsoup/soup.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/runtime/gobject_ptr.h"
#include "platform/updater/download_stop.h"

namespace corvastel::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Cancels the request when it has been idle too long or has run out of time.
// Runs on a thread of its own, since the request blocks its caller.
class Watchdog {
 public:
  // The total time starts here, before the request is sent, so connecting counts towards it.
  Watchdog(GCancellable* cancellable, const HttpGetLimits& limits)
      : cancellable_(cancellable),
        idle_(limits.idle),
        end_(limits.total ? std::optional(Clock::now() + *limits.total) : std::nullopt),
        last_(Clock::now()),
        thread_([this] { watch(); }) {}

  // Wakes the thread at once instead of at its next due time, then joins it, so the watchdog no
  // longer uses the cancellable after this.
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Does not wake the thread: it sleeps on to the old due time, then works out a later one from
  // last_.
  void progressed() {
    std::lock_guard lock(mutex_);
    last_ = Clock::now();
  }

  bool fired() {
    std::lock_guard lock(mutex_);
    return fired_;
  }
  // Whether it fired because the whole request ran out of time.
  bool past_deadline() {
    std::lock_guard lock(mutex_);
    // Tells which limit came first. With idle 30 s and total 60 s, last progress at 40 s gives 70
    // > 60, so the deadline; at 20 s it gives 50, so a stall.
    return fired_ && end_ && last_ + idle_ > *end_;
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      Clock::time_point due = last_ + idle_;
      if (end_ && *end_ < due) due = *end_;
      if (Clock::now() >= due) {
        fired_ = true;
        g_cancellable_cancel(cancellable_);
        return;
      }
      // An early wake changes nothing, since the loop checks done_ and the due time again.
      wake_.wait_until(lock, due);
    }
  }

  GCancellable* cancellable_;
  const std::chrono::milliseconds idle_;
  const std::optional<Clock::time_point> end_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point last_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: starts once the rest is set
};

struct MainContextDeleter {
  void operator()(GMainContext* context) const noexcept {
    // Has to run on the thread that pushed the context, while it is still that thread's default.
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
};

// A redirect to an address that is not allowed stops the request before it
// is sent there.
struct RedirectGuard {
  GCancellable* cancellable;
  bool allow_loopback_http;
  bool refused = false;
};

void on_restarted(SoupMessage* message, gpointer data) {
  auto* guard = static_cast<RedirectGuard*>(data);
  // The message already holds the new address here, so the redirect's target meets the same rule
  // as the first address.
  GCharPtr uri(g_uri_to_string(soup_message_get_uri(message)));
  if (!address_allowed(uri.get(), guard->allow_loopback_http)) {
    guard->refused = true;
    g_cancellable_cancel(guard->cancellable);
  }
}

std::string error_text(const GError* error) {
  return error ? std::string(error->message) : std::string("unknown error");
}

// Passes the user's stop on to the request's own cancellable, which the
// watchdog and the redirect guard cancel too; disconnects when it ends.
class StopLink {
 public:
  StopLink(const DownloadStop* stop, GCancellable* request) : stop_(stop) {
    // If the stop was asked for earlier, GLib calls on_stop at once and returns 0, which leaves
    // nothing to disconnect.
    if (stop_)
      id_ = g_cancellable_connect(stop_->cancellable(), G_CALLBACK(on_stop), request, nullptr);
  }
  ~StopLink() {
    // Waits for an on_stop that is still running, so the request's cancellable is not touched
    // afterwards.
    if (stop_ && id_ != 0) g_cancellable_disconnect(stop_->cancellable(), id_);
  }
  StopLink(const StopLink&) = delete;
  StopLink& operator=(const StopLink&) = delete;
  bool stopped() const { return stop_ && stop_->requested(); }

 private:
  static void on_stop(GCancellable*, gpointer request) {
    g_cancellable_cancel(static_cast<GCancellable*>(request));
  }
  const DownloadStop* stop_;
  gulong id_ = 0;
};

}  // namespace

bool address_allowed(std::string_view address, bool allow_loopback_http) {
  GUri* parsed = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return false;
  const std::string scheme = g_uri_get_scheme(parsed);
  const char* host = g_uri_get_host(parsed);
  const bool has_host = host != nullptr && *host != '\0';
  const bool loopback = has_host && std::string_view(host) == "127.0.0.1";
  // host points into parsed, so both answers about it are worked out before this.
  g_uri_unref(parsed);
  if (!has_host) return false;
  return scheme == "https" || (allow_loopback_http && scheme == "http" && loopback);
}

std::optional<UpdateFailure> http_get(const std::string& address, const HttpGetLimits& limits,
                                      const HttpGetHandlers& handlers) {
  if (!address_allowed(address, limits.allow_loopback_http))
    return UpdateFailure{UpdateFault::BadAnswer,
                         "the address " + address + " is not an https:// address"};

  // The session works in a main context of this thread's own, so nothing of
  // it touches the application's main loop.
  GMainContext* own_context = g_main_context_new();
  g_main_context_push_thread_default(own_context);
  // Declared before the session and so destroyed after it: the session goes while its context is
  // still the thread's default.
  std::unique_ptr<GMainContext, MainContextDeleter> context(own_context);

  auto session = adopt(soup_session_new());
  // The size limit and the progress count the bytes as they travel.
  soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
  auto message = adopt(soup_message_new("GET", address.c_str()));
  if (!message)
    return UpdateFailure{UpdateFault::BadAnswer, "the address " + address + " cannot be requested"};
  auto cancellable = adopt(g_cancellable_new());
  RedirectGuard guard{cancellable.get(), limits.allow_loopback_http};
  g_signal_connect(message.get(), "restarted", G_CALLBACK(on_restarted), &guard);

  // This and the watchdog are declared after the cancellable, so both end before it is released.
  const StopLink stop(limits.stop, cancellable.get());
  Watchdog watchdog(cancellable.get(), limits);
  bool answered = false;
  // Why a failed step failed: the stop, the guard and the watchdog speak
  // first, as each of them ends the request by cancelling it.
  auto failed = [&](const std::string& what) -> UpdateFailure {
    if (stop.stopped()) return {UpdateFault::Cancelled, "the download was stopped"};
    if (guard.refused)
      return {UpdateFault::BadAnswer, "the server redirected to an address that is not allowed"};
    if (watchdog.fired()) {
      // Before an answer either time limit means Unreachable; only after it are the deadline and a
      // stall told apart.
      if (!answered) return {UpdateFault::Unreachable, "the server did not answer in time"};
      if (watchdog.past_deadline())
        return {UpdateFault::TooSlow, "the download did not finish in time"};
      return {UpdateFault::Interrupted, "the server stopped sending"};
    }
    return {answered ? UpdateFault::Interrupted : UpdateFault::Unreachable, what};
  };
  GError* raw_error = nullptr;
  auto body = adopt(soup_session_send(session.get(), message.get(), cancellable.get(), &raw_error));
  GErrorPtr error(raw_error);
  if (!body) return failed(error_text(error.get()));
  answered = true;
  watchdog.progressed();

  const unsigned status = soup_message_get_status(message.get());
  if (status != SOUP_STATUS_OK) {
    g_input_stream_close(body.get(), nullptr, nullptr);
    return UpdateFailure{UpdateFault::BadAnswer, "the server answered " + std::to_string(status)};
  }
  SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
  std::optional<uint64_t> length;
  // Only a Content-Length gives a length. A chunked answer leaves it absent, not 0, and skips the
  // checks that need it.
  if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
    length = static_cast<uint64_t>(soup_message_headers_get_content_length(headers));
  const auto too_large = [&] {
    return UpdateFailure{UpdateFault::TooLarge, "the answer is larger than " +
                                                    std::to_string(limits.max_bytes) + " bytes"};
  };
  if (length && *length > limits.max_bytes) {
    g_input_stream_close(body.get(), nullptr, nullptr);
    return too_large();
  }
  if (handlers.started) handlers.started(length);

  std::array<char, 64 * 1024> buffer{};
  uint64_t received = 0;
  std::optional<UpdateFailure> outcome;
  while (true) {
    GError* read_error = nullptr;
    const gssize got = g_input_stream_read(body.get(), buffer.data(), buffer.size(),
                                           cancellable.get(), &read_error);
    GErrorPtr owned(read_error);
    if (got < 0) {
      outcome = failed(error_text(owned.get()));
      break;
    }
    if (got == 0) break;
    // Reset only after a read, so the time the chunk handler takes counts as idle time too.
    watchdog.progressed();
    received += static_cast<uint64_t>(got);
    // Checked before the chunk is handed on, so the handler never gets more than max_bytes in all.
    // With a limit of 100000, a first read of 65536 passes; a second one makes 131072 and is
    // dropped.
    if (received > limits.max_bytes) {
      outcome = too_large();
      break;
    }
    if (handlers.chunk) {
      if (auto problem =
              handlers.chunk(std::string_view(buffer.data(), static_cast<size_t>(got)))) {
        outcome = std::move(problem);
        break;
      }
    }
  }
  // Closed without the cancellable, which may have been cancelled by now.
  g_input_stream_close(body.get(), nullptr, nullptr);
  // The loop ends on any read of 0, so the count is compared with the announced length: 600 bytes
  // of 1000 is a failure. An earlier outcome is kept.
  if (!outcome && length && received != *length)
    outcome = UpdateFailure{UpdateFault::Interrupted, "the answer ended early"};
  return outcome;
}

}  // namespace corvastel::platform
