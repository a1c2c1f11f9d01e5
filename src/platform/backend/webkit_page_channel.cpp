#include "platform/backend/webkit_page_channel.h"

#include <atomic>
#include <memory>

#include "platform/runtime/app.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/main_thread.h"
#include "platform/runtime/origin.h"
#include "platform/runtime/page_message.h"

namespace corvastel::platform {
namespace {

// One message's reply. WebKit's objects are touched on the main thread only.
class ChannelReply {
 public:
  ChannelReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)) {}
  ~ChannelReply() { webkit_script_message_reply_unref(reply_); }
  ChannelReply(const ChannelReply&) = delete;
  ChannelReply& operator=(const ChannelReply&) = delete;

  void send(const CommandResult& result) {
    // The reply goes back as its JSON text, which the page parses itself. Made
    // into objects here, a big answer (a listing of thousands of items) was
    // built in the host's own script engine, then copied over object by
    // object and built again in the page: several megabytes more in both
    // processes until their collectors ran.
    const std::string text = page_reply_text(result);
    GObjectPtr<JSCValue> value(jsc_value_new_string(context_.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

// Answers once, from any thread: answers from other threads are posted to the
// main thread, where the reply goes back to the page.
class ChannelResponder final : public Responder {
 public:
  explicit ChannelResponder(std::shared_ptr<ChannelReply> reply) : reply_(std::move(reply)) {}
  ~ChannelResponder() override {
    // Dropped without an answer: the page must not wait forever.
    if (!answered_.exchange(true)) deliver(CommandError{"the command ended without an answer"});
  }

  void respond(CommandResult result) override {
    if (answered_.exchange(true)) return;
    deliver(std::move(result));
  }

 private:
  // The reply, and its last reference, go on the main thread.
  void deliver(CommandResult result) {
    std::shared_ptr<ChannelReply> reply = std::move(reply_);
    if (on_main_thread()) return reply->send(result);
    post_to_main([reply = std::move(reply), result = std::move(result)] { reply->send(result); });
  }

  std::shared_ptr<ChannelReply> reply_;
  std::atomic<bool> answered_{false};
};

struct Channel {
  Channel(App& app, WebKitWebView* view, std::string label, std::string origin)
      : app(app), view(view), label(std::move(label)), origin(std::move(origin)) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  App& app;
  WebKitWebView* view;  // weak: cleared when the view goes
  std::string label;
  std::string origin;

  ~Channel() {
    if (view) g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
  }

  bool serves_our_page() const {
    const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
    return uri && is_on_origin(uri, origin);
  }

  void serve(const std::string& text, std::shared_ptr<Responder> responder) {
    auto read = read_page_message(text);
    if (auto* error = std::get_if<std::string>(&read)) return responder->reject(*error);
    auto& message = std::get<PageMessage>(read);
    if (message.kind == PageMessage::Kind::Operation)
      return app.handle_operation(message.name, label, message.args, std::move(responder));
    Invocation invocation;
    invocation.command = std::move(message.name);
    invocation.args.json = std::move(message.args);
    invocation.label = label;
    invocation.responder = std::move(responder);
    app.handle_command(std::move(invocation));
  }
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* channel = static_cast<Channel*>(data);
  auto answer = std::make_shared<ChannelResponder>(
      std::make_shared<ChannelReply>(reply, jsc_value_get_context(value)));
  // Only our own pages may call, whatever else the view was made to show.
  if (!channel->serves_our_page()) {
    answer->reject("calls are accepted only from the application's own pages");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    answer->reject("the message is not a JSON text");
    return TRUE;
  }
  try {
    GCharPtr text(jsc_value_to_string(value));
    channel->serve(text ? text.get() : "", answer);
  } catch (const std::exception& error) {
    answer->reject(std::string("the call failed: ") + error.what());
  } catch (...) {
    answer->reject("the call failed");
  }
  return TRUE;
}

}  // namespace

void connect_page_channel(App& app, WebKitWebView* view, WebKitUserContentManager* content,
                          std::string label, std::string origin) {
  auto channel = std::make_unique<Channel>(app, view, std::move(label), std::move(origin));
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&channel->view));
  // The content manager owns the channel from here on.
  g_signal_connect_data(
      content, (std::string("script-message-with-reply-received::") + kPageChannelName).c_str(),
      G_CALLBACK(on_message), channel.release(),
      [](gpointer data, GClosure*) { std::unique_ptr<Channel>(static_cast<Channel*>(data)); },
      GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kPageChannelName,
                                                                         nullptr);
}

}  // namespace corvastel::platform
