/*
 * Runs the application inside the benchmark process and times blocks of message calls from its
 * desk page. The constructor prepares a private runtime folder and the environment, builds the
 * application and one window, adds the echo handler to that window's web view and polls until the
 * page is ready. Each script goes through State::run, which starts it, turns the main loop until
 * evaluated has filled an Evaluation, and returns the result as JSON text. time_block uses the
 * same route to run a whole block of calls in one script, so starting the script and fetching its
 * result stay outside the measured time.
 */
#include "channel_page.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/config_thread.h"
#include "app/dispatch/dispatch_command.h"
#include "platform/runtime/app.h"
#include "platform/runtime/json.h"
#include "platform/runtime/windows.h"

namespace bench {
namespace {

using namespace corvastel;
using namespace corvastel::app;

// Answers with the message text itself, as a string in the reply's envelope
// sent as JSON text: the same text and value conversions as the host's
// channel (a short string result), without the dispatcher.
gboolean echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
              gpointer) {
  char* text = jsc_value_to_string(value);
  // A message {"command":"os_locale"} comes back as {"ok":"{\"command\":\"os_locale\"}"}:
  // dump_json adds the quotes and escapes, so the page can parse the envelope and find 'ok' just
  // as in a real reply.
  const std::string envelope =
      "{\"ok\":" + platform::dump_json(platform::Json(text ? text : "")) + "}";
  g_free(text);
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), envelope.c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

// Filled by evaluated and read by State::run; json stays empty when the script failed, and error
// then holds the reason.
struct Evaluation {
  std::optional<std::string> json;
  std::string error;
  bool done = false;
};

// Completion callback of the script call; data points to the Evaluation in State::run's frame.
void evaluated(GObject* view, GAsyncResult* result, gpointer data) {
  auto* out = static_cast<Evaluation*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) {
    char* json = jsc_value_to_json(value, 0);
    // A script that returns undefined has no JSON form, and the null pointer is turned into the
    // text "null".
    out->json = json ? json : "null";
    g_free(json);
    g_object_unref(value);
  } else {
    out->error = error ? error->message : "no result";
    if (error) g_error_free(error);
  }
  // Set last on both paths, because it ends the wait in State::run.
  out->done = true;
}

}  // namespace

struct ChannelPage::State {
  std::string runtime;
  std::unique_ptr<platform::App> app;
  // Borrowed from the window, which belongs to app; not to be used once app is reset.
  WebKitWebView* view = nullptr;

  // Runs `body` as an async function in the page; its JSON result.
  std::string run(const std::string& body) {
    Evaluation evaluation;
    webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, evaluated, &evaluation);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The callback is dispatched by this thread's main context, so the wait has to turn the loop
    // itself; merely sleeping would leave done false.
    while (!evaluation.done && std::chrono::steady_clock::now() < give_up)
      g_main_context_iteration(nullptr, TRUE);
    if (!evaluation.json) throw std::runtime_error("the page failed: " + evaluation.error);
    return *evaluation.json;
  }
};

ChannelPage::ChannelPage() : state_(std::make_unique<State>()) {
  // The application writes its bridge file into a runtime folder of its own.
  char* runtime = g_dir_make_tmp("corvastel-bench-XXXXXX", nullptr);
  if (!runtime) throw std::runtime_error("no temporary folder");
  state_->runtime = runtime;
  g_free(runtime);
  // Both variables must be in place before App::build, so that whatever it starts already sees
  // them.
  g_setenv("XDG_RUNTIME_DIR", state_->runtime.c_str(), TRUE);
  g_setenv("NO_AT_BRIDGE", "1", TRUE);

  platform::AppBuilder builder;
  builder.command_handler = [](platform::App& app, platform::Invocation invocation) {
    return dispatch::dispatch_command(app, std::move(invocation));
  };
  std::string error;
  state_->app = platform::App::build(std::move(builder), make_context_on_config_thread(), &error);
  if (!state_->app) throw std::runtime_error("the application cannot start: " + error);
  platform::WindowSettings settings;
  settings.label = "desk-0";
  settings.page = "/desk";
  platform::Window* window = state_->app->windows().build(settings, &error);
  if (!window) throw std::runtime_error(error);
  state_->view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window->gtk())));

  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(state_->view);
  // The part after "::" must equal the registered handler name, or echo is not called. Connecting
  // before registering leaves no moment in which the page could post without a receiver.
  g_signal_connect(content,
                   (std::string("script-message-with-reply-received::") + kEchoHandler).c_str(),
                   G_CALLBACK(echo), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kEchoHandler,
                                                                         nullptr);
  // The desk page has drawn and asked os_locale once the language is set.
  for (int i = 0; i < 600; ++i) {
    // The !! turns a missing handler into false, so the result is the text "true" or "false". The
    // sleeps alone add up to 600 x 50 ms = 30 s before giving up, and a script error ends the wait
    // at once because run throws.
    const std::string ready = state_->run(
        "return document.querySelector('main.desk') !== null && "
        "!!window.webkit?.messageHandlers?.echo;");
    if (ready == "true") return;
    g_usleep(50000);
  }
  throw std::runtime_error("the desk page did not load");
}

ChannelPage::~ChannelPage() {
  // The application goes first, since its bridge file lives in the folder removed next.
  state_->app.reset();
  std::filesystem::remove_all(state_->runtime);
}

// The calls run strictly one after another, as each await finishes before the next post. An error
// reply throws in the page, which makes run throw here instead of returning a time.
double ChannelPage::time_block(const std::string& handler, int calls) {
  // The same message and reply handling as the page library's invoke.
  const std::string body = "const channel = window.webkit.messageHandlers['" + handler +
                           "'];\n"
                           "const start = performance.now();\n"
                           "for (let i = 0; i < " +
                           std::to_string(calls) +
                           "; i++) {\n"
                           "  const reply = JSON.parse(await channel.postMessage(JSON.stringify({ "
                           "command: 'os_locale', args: {} })));\n"
                           "  if (!('ok' in reply)) throw new Error(reply.error);\n"
                           "}\n"
                           "return performance.now() - start;";
  // The number arrives as JSON text: "412" becomes 412.0, the milliseconds for the whole block and
  // not for one call.
  return std::stod(state_->run(body));
}

}  // namespace bench
