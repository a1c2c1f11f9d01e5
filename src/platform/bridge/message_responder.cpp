#include "platform/bridge/message_responder.h"

#include "platform/main_thread.h"

namespace corvastel_lib::platform {
namespace {

void finish(SoupServerMessage* msg, const CommandResult& result) {
  if (const auto* value = std::get_if<OrderedJson>(&result)) {
    set_json_response(msg, 200, dump_json(*value));
  } else {
    const auto& error = std::get<CommandError>(result);
    set_json_response(msg, error.refused ? SOUP_STATUS_FORBIDDEN : 400,
                      dump_json(Json(error.message)));
  }
  soup_server_message_unpause(msg);
}

}  // namespace

void set_json_response(SoupServerMessage* msg, unsigned status, const std::string& body) {
  soup_server_message_set_status(msg, status, nullptr);
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control",
                               "no-store");
  soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(),
                                   body.size());
}

MessageResponder::MessageResponder(SoupServerMessage* msg) : msg_(msg) {
  g_object_ref(msg_);
  soup_server_message_pause(msg_);
}

MessageResponder::~MessageResponder() {
  if (!answered_.exchange(true)) {
    // Dropped without an answer: the page must not wait forever.
    CommandResult dropped = CommandError{"the command ended without an answer"};
    if (on_main_thread()) {
      finish(msg_, dropped);
    } else {
      SoupServerMessage* held = msg_;
      g_object_ref(held);
      post_to_main([held, dropped] {
        finish(held, dropped);
        g_object_unref(held);
      });
    }
  }
  g_object_unref(msg_);
}

void MessageResponder::respond(CommandResult result) {
  if (answered_.exchange(true)) return;
  if (on_main_thread()) {
    finish(msg_, result);
    return;
  }
  SoupServerMessage* held = msg_;
  g_object_ref(held);
  post_to_main([held, result = std::move(result)] {
    finish(held, result);
    g_object_unref(held);
  });
}

}  // namespace corvastel_lib::platform
