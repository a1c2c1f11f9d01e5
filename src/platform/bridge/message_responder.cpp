/*
 * Turns a command's result into the HTTP reply of one request. The first respond call wins through
 * answered_, and Pending::finish writes the reply on the main thread. Pending is shared so that a
 * posted answer can outlive the responder, and its paused flag ties finish to handler_returned.
 */
#include "platform/bridge/message_responder.h"

#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/main_thread.h"

namespace corvastel::platform {

// Main thread only.
struct MessageResponder::Pending {
  GObjectPtr<SoupServerMessage> msg;
  bool paused = false;
  bool finished = false;

  void finish(const CommandResult& result) {
    if (finished) return;
    finished = true;
    if (const auto* value = std::get_if<OrderedJson>(&result)) {
      set_json_response(msg.get(), 200, dump_json(*value));
    } else {
      const auto& error = std::get<CommandError>(result);
      // A refusal becomes 403, other errors 400; the body is the message as a bare JSON string.
      set_json_response(msg.get(), error.refused ? SOUP_STATUS_FORBIDDEN : 400,
                        dump_json(Json(error.message)));
    }
    // Undoes only a pause that handler_returned made; an answer given inside the handler has none
    // to undo.
    if (paused) {
      paused = false;
      soup_server_message_unpause(msg.get());
    }
  }
};

void set_json_response(SoupServerMessage* msg, unsigned status, const std::string& body) {
  soup_server_message_set_status(msg, status, nullptr);
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control",
                               "no-store");
  soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(),
                                   body.size());
}

MessageResponder::MessageResponder(SoupServerMessage* msg) : pending_(std::make_shared<Pending>()) {
  pending_->msg = retain(msg);
}

MessageResponder::~MessageResponder() {
  // Dropped without an answer: the page must not wait forever.
  respond(CommandError{"the command ended without an answer"});
}

void MessageResponder::respond(CommandResult result) {
  if (answered_.exchange(true)) return;
  if (on_main_thread()) {
    pending_->finish(result);
    return;
  }
  // Captures pending_ rather than this, since the responder may be gone when the task runs.
  post_to_main([pending = pending_, result = std::move(result)] { pending->finish(result); });
}

void MessageResponder::handler_returned() {
  // Pausing after the answer would hang the request, as finish does its work just once.
  if (pending_->finished) return;
  pending_->paused = true;
  soup_server_message_pause(pending_->msg.get());
}

}  // namespace corvastel::platform
