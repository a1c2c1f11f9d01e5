#include "platform/backend/webkit_path_scheme.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "platform/bridge/bridge.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/main_thread.h"
#include "platform/runtime/path_handler.h"

namespace corvastel::platform {
namespace {

void finish(WebKitURISchemeRequest* request, const PathAnswer& answer) {
  if (answer.status != 200) {
    const GErrorPtr error(
        g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "status %u", answer.status));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  const GBytesPtr bytes(g_bytes_new(answer.body.data(), answer.body.size()));
  const auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  const auto response =
      adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0)
      webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    else
      soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Answers one scheme request once, from any thread; the answer goes to the
// engine on the main thread, which also drops the last reference to the
// request.
class SchemeResponder final : public PathResponder {
 public:
  explicit SchemeResponder(WebKitURISchemeRequest* request)
      : request_(retain(request).release(), GObjectUnref{}) {}
  ~SchemeResponder() override {
    // Dropped without an answer: the page must not wait forever.
    if (!answered_.exchange(true)) deliver(PathAnswer{.status = 500});
  }
  void answer(PathAnswer answer) override {
    if (answered_.exchange(true)) return;
    deliver(std::move(answer));
  }

 private:
  // Once only: the request goes with the answer.
  void deliver(PathAnswer answer) {
    auto send = [request = std::move(request_), answer = std::move(answer)] {
      finish(request.get(), answer);
    };
    if (on_main_thread())
      send();
    else
      post_to_main(std::move(send));
  }

  std::shared_ptr<WebKitURISchemeRequest> request_;
  std::atomic<bool> answered_{false};
};

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* bridge = static_cast<const Bridge*>(data);
  auto responder = std::make_shared<SchemeResponder>(request);
  const GUriPtr uri(
      g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr));
  const std::string path = uri ? g_uri_get_path(uri.get()) : "";
  const char* query = uri ? g_uri_get_query(uri.get()) : nullptr;
  if (const PathHandler* handler = bridge->path_handler(path))
    (*handler)(query ? query : "", std::move(responder));
  else
    responder->answer(PathAnswer{.status = 404});
}

}  // namespace

void register_path_scheme(WebKitWebContext* context, Bridge& bridge) {
  webkit_web_context_register_uri_scheme(context, kPathScheme, on_request, &bridge, nullptr);
  // Our pages come from a secure origin (the loopback address); images of a
  // scheme the engine does not know as secure would be mixed content there.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), kPathScheme);
}

}  // namespace corvastel::platform
