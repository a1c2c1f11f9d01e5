/*
 * Settles a view's navigation and new-window requests with one Guard record, which lives as long
 * as the signal connection. on_decide_policy lets a navigation within the guard's origin go ahead
 * and ignores the rest. An ignored address may still be handed to the App as an "opener:open_url"
 * operation under the window's label; its result comes back to a LoggedResponder, and the decision
 * does not wait for it.
 */
#include "platform/backend/webkit_navigation.h"

#include <memory>

#include "platform/runtime/app.h"
#include "platform/runtime/origin.h"

namespace corvastel::platform {
namespace {

// The opener answers nothing the page waits for; a refusal is only logged.
class LoggedResponder final : public Responder {
 public:
  explicit LoggedResponder(std::string address) : address_(std::move(address)) {}
  void respond(CommandResult result) override {
    if (const auto* error = std::get_if<CommandError>(&result))
      g_warning("%s not opened: %s", address_.c_str(), error->message.c_str());
  }

 private:
  std::string address_;
};

struct Guard {
  // A plain reference: the app must outlive the view whose handler holds this guard.
  App& app;
  std::string label;
  std::string origin;

  void open_elsewhere(const std::string& address) {
    app.handle_operation("opener:open_url", label, Json{{"url", address}},
                         std::make_shared<LoggedResponder>(address));
  }
};

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  // FALSE leaves other decisions, such as those on responses, to the engine's default.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* guard = static_cast<Guard*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string address = uri ? uri : "";
  const bool ours = is_on_origin(address, guard->origin);
  // A new-window request for our own origin fails this test and is ignored below; `ours` then
  // keeps it from the opener too.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && ours) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Our pages never open windows of their own, and nothing leaves our origin.
  webkit_policy_decision_ignore(decision);
  // A form submission or a script's redirect is neither of these, so it is dropped without opening
  // anything.
  const bool asked_for =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (!ours && asked_for && !address.empty()) {
    // An exception must not unwind into the C code that emits the signal.
    try {
      guard->open_elsewhere(address);
    } catch (const std::exception& error) {
      g_warning("%s not opened: %s", address.c_str(), error.what());
    }
  }
  return TRUE;
}

}  // namespace

void guard_navigation(App& app, WebKitWebView* view, std::string label, std::string origin) {
  auto guard = std::make_unique<Guard>(app, std::move(label), std::move(origin));
  // The view owns the guard from here on.
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(on_decide_policy), guard.release(),
      [](gpointer data, GClosure*) { std::unique_ptr<Guard>(static_cast<Guard*>(data)); },
      GConnectFlags{});
}

}  // namespace corvastel::platform
