#pragma once
// The application: main loop, shared state, windows, the loopback bridge,
// events, the asynchronous runtime and run events.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/process_restart.h"
#include "platform/runtime/context.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/invocation.h"
#include "platform/runtime/json.h"
#include "platform/runtime/path_handler.h"
#include "platform/runtime/state_registry.h"
#include "platform/runtime/windows.h"
#include "platform/runtime/worker_pool.h"

namespace corvastel::platform {

class App;
class Bridge;
class TrayIcon;

// Asked before the loop ends. Without a code (the last window closed, say)
// a handler may prevent the exit.
struct ExitRequest {
  std::optional<int> code;
  bool prevented = false;
  void prevent() { prevented = true; }
};

enum class RunEventKind { Ready, ExitRequested, Exit };

struct RunEvent {
  RunEventKind kind;
  ExitRequest* exit_request = nullptr;  // set for ExitRequested
};

// A page-facing framework operation ("set:operation"), checked against the
// grant before it runs. Answers like a command.
using Operation = std::function<void(App&, const std::string& label, const Json& args,
                                     std::shared_ptr<Responder>)>;

// A page-facing service. The application starts its services in the order
// they were registered while it is built, before it opens the display, before
// the bridge listens and before it writes any file; a service only prepares
// itself there.
struct Service {
  std::string name;
  // Answers an error text when the application cannot be built.
  std::function<std::optional<std::string>(App&)> init;
  // Runs after the exit run event has done its work, before the loop ends (a
  // restart starts the next process after it).
  std::function<void(App&)> on_exit;
};

struct AppBuilder {
  std::vector<Service> services;  // started in this order
  // Answers false for a command it does not know.
  std::function<bool(App&, Invocation)> command_handler;
  // Runs once on the main thread at the first ready event; answers an error text on failure.
  std::function<std::optional<std::string>(App&)> setup;
  std::vector<std::pair<std::string, Operation>> operations;
  std::vector<std::function<void(App&)>> state;  // registrations, in order
  // The folder for the bridge file and the single-instance socket; the
  // user's runtime folder when not given (tests give each application one).
  std::optional<std::string> runtime_dir;
  // What a restart starts again, after the exit event.
  LaunchCommand launch;
  std::vector<PathRoute> path_routes;  // bridge addresses answered by the host
};

class App {
 public:
  // Builds the application; answers nothing and sets error on failure.
  static std::unique_ptr<App> build(AppBuilder builder, Context context, std::string* error);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the main loop; answers the exit code. The bridge has stopped
  // serving when it returns; the process is meant to end then.
  int run(std::function<void(App&, RunEvent&)> on_run_event);

  StateRegistry& states() { return states_; }
  const Context& context() const { return context_; }
  // How this process was started, read when it started.
  const LaunchCommand& launch() const { return builder_.launch; }
  // An environment entry ("NAME=value") for the process that a restart starts.
  void add_restart_environment(std::string entry) {
    builder_.launch.environment.push_back(std::move(entry));
  }
  WindowManager& windows() { return *windows_; }
  WorkerPool& runtime() { return runtime_; }
  Bridge& bridge() { return *bridge_; }

  // Emits an event to every page listening for its name, from any thread, in
  // the order each thread emits.
  void emit(const std::string& event, OrderedJson payload);
  // The same, to the pages of one window only.
  void emit_to(const std::string& label, const std::string& event, OrderedJson payload);

  // Asks the loop to end (any thread); run events decide whether it does.
  void request_exit(std::optional<int> code);

  // The user's runtime folder, or the one the builder gave.
  const std::string& runtime_dir() const { return runtime_dir_; }

  // The default window icon of the configuration; null when it has none.
  GdkPixbuf* default_window_icon() const { return icon_.get(); }

  // Keeps the tray icon until the application ends.
  void keep_tray_icon(std::unique_ptr<TrayIcon> tray);

  // The folder for the application's data: $XDG_CONFIG_HOME/<identifier>.
  std::optional<std::string> app_data_dir() const;

  // Called by the bridge and by the web views' message channel for each
  // accepted call. An operation is checked against the grant first.
  void handle_command(Invocation invocation);
  void handle_operation(const std::string& name, const std::string& label, const Json& args,
                        std::shared_ptr<Responder> responder);

 private:
  App(AppBuilder builder, Context context);
  void dispatch_exit_request(std::optional<int> code);

  AppBuilder builder_;
  Context context_;
  std::string runtime_dir_;
  StateRegistry states_;
  WorkerPool runtime_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<WindowManager> windows_;
  std::function<void(App&, RunEvent&)> on_run_event_;
  GObjectPtr<GdkPixbuf> icon_;
  std::unique_ptr<TrayIcon> tray_icon_;
  GMainLoop* loop_ = nullptr;
  int exit_code_ = 0;
  bool exiting_ = false;
};

}  // namespace corvastel::platform
