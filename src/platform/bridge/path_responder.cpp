#include "platform/bridge/path_responder.h"

#include <algorithm>

#include "platform/runtime/main_thread.h"

namespace corvastel::platform {
namespace {

void finish(SoupServerMessage* msg, const PathAnswer& answer) {
  soup_server_message_set_status(msg, answer.status, nullptr);
  // The body's type goes in first, so that every header keeps its place.
  const auto is_type = [](const auto& header) {
    return g_ascii_strcasecmp(header.first.c_str(), "Content-Type") == 0;
  };
  const auto type = std::find_if(answer.headers.begin(), answer.headers.end(), is_type);
  if (type != answer.headers.end() || !answer.body.empty()) {
    soup_server_message_set_response(msg,
                                     type == answer.headers.end() ? nullptr : type->second.c_str(),
                                     SOUP_MEMORY_COPY, answer.body.data(), answer.body.size());
  }
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  for (const auto& header : answer.headers) {
    if (!is_type(header))
      soup_message_headers_append(headers, header.first.c_str(), header.second.c_str());
  }
  soup_server_message_unpause(msg);
}

// Hands the answer to the main thread, holding the message until it is written.
void finish_on_main(SoupServerMessage* msg, PathAnswer answer) {
  if (on_main_thread()) return finish(msg, answer);
  g_object_ref(msg);
  post_to_main([msg, answer = std::move(answer)] {
    finish(msg, answer);
    g_object_unref(msg);
  });
}

}  // namespace

SoupPathResponder::SoupPathResponder(SoupServerMessage* msg) : msg_(msg) {
  g_object_ref(msg_);
  soup_server_message_pause(msg_);
}

SoupPathResponder::~SoupPathResponder() {
  // Dropped without an answer: the page must not wait forever.
  if (!answered_.exchange(true)) finish_on_main(msg_, PathAnswer{.status = 500});
  g_object_unref(msg_);
}

void SoupPathResponder::answer(PathAnswer answer) {
  if (answered_.exchange(true)) return;
  finish_on_main(msg_, std::move(answer));
}

}  // namespace corvastel::platform
