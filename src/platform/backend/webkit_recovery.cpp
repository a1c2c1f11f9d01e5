/*
 * Loads a page with its token and repeats that load when the web process is lost. on_process_end
 * works on a Recovery record of its own view, so one window's losses do not count against
 * another's. The record keeps the first address and token, and each reload starts from those.
 */
#include "platform/backend/webkit_recovery.h"

#include <chrono>
#include <deque>
#include <memory>

namespace corvastel::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxRecoveries = 3;
constexpr auto kRecoveryWindow = std::chrono::minutes(1);

struct Recovery {
  std::string url;
  std::string token;
  // Times of the reloads made, oldest first; an end that is not answered with a reload adds none.
  std::deque<Clock::time_point> recent;
};

void on_process_end(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  // The view itself ended it (its window is going): nothing to bring back.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto& recovery = *static_cast<Recovery*>(data);
  const auto now = Clock::now();
  // Ends at 0, 20 and 40 s each reload the page; another at 50 s finds three entries and is left.
  // Had it come at 65 s, the entry of 0 s would have been dropped and the page loaded again.
  while (!recovery.recent.empty() && now - recovery.recent.front() > kRecoveryWindow)
    recovery.recent.pop_front();
  if (recovery.recent.size() >= kMaxRecoveries) return;
  recovery.recent.push_back(now);
  load_page(view, recovery.url, recovery.token);
}

}  // namespace

void load_page(WebKitWebView* view, const std::string& url, const std::string& token) {
  WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
  // The headers are null when the address is not HTTP; the load then goes out without the token.
  if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
    soup_message_headers_replace(headers, "X-Corvastel-Token", token.c_str());
  webkit_web_view_load_request(view, request);
  g_object_unref(request);
}

void recover_after_process_end(WebKitWebView* view, std::string url, std::string token) {
  auto recovery = std::make_unique<Recovery>(Recovery{std::move(url), std::move(token), {}});
  // The handler owns the record: it goes with the view and its handler.
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_process_end), recovery.release(),
      [](gpointer data, GClosure*) { std::unique_ptr<Recovery>(static_cast<Recovery*>(data)); },
      static_cast<GConnectFlags>(0));
}

}  // namespace corvastel::platform
