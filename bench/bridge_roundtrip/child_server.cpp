/*
 * Starts the two server processes and learns how to reach them: the bridge host reports its port
 * and token in a file, the echo server prints its port on standard output. Each factory blocks
 * until that report arrives or throws. The returned object owns the process and any private
 * folder, and its destructor ends both.
 */
#include "child_server.h"

#include <glib/gstdio.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace bench {

// The source must give up the process and folder, or its destructor would stop the server and
// delete the folder that the new object now uses.
ChildServer::ChildServer(ChildServer&& other) noexcept
    : port(other.port),
      token(std::move(other.token)),
      process_(other.process_),
      home_(std::move(other.home_)) {
  other.process_ = nullptr;
  other.home_.clear();
}

ChildServer::~ChildServer() {
  // Waits for the process to exit before deleting its home, so that it cannot write there during
  // the removal.
  if (process_) {
    g_subprocess_send_signal(process_, SIGTERM);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_object_unref(process_);
  }
  if (!home_.empty()) std::filesystem::remove_all(home_);
}

ChildServer ChildServer::bridge_host(const std::string& exe) {
  // Already a complete object, so a throw further down runs its destructor, which cleans up the
  // folder and any started process.
  ChildServer child;
  char* home = g_dir_make_tmp("corvastel-bench-XXXXXX", nullptr);
  if (!home) throw std::runtime_error("no temporary folder");
  child.home_ = home;
  g_free(home);
  const std::string runtime = child.home_ + "/run";
  g_mkdir_with_parents(runtime.c_str(), 0700);
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
  g_subprocess_launcher_setenv(launcher, "HOME", child.home_.c_str(), TRUE);
  g_subprocess_launcher_setenv(launcher, "XDG_RUNTIME_DIR", runtime.c_str(), TRUE);
  g_subprocess_launcher_setenv(launcher, "XDG_CONFIG_HOME", (child.home_ + "/config").c_str(),
                               TRUE);
  g_subprocess_launcher_setenv(launcher, "NO_AT_BRIDGE", "1", TRUE);
  g_subprocess_launcher_setenv(launcher, "LANG", "C", TRUE);
  child.process_ = g_subprocess_launcher_spawn(launcher, nullptr, exe.c_str(), nullptr);
  g_object_unref(launcher);
  if (!child.process_) throw std::runtime_error("cannot start " + exe);
  const std::string file = runtime + "/corvastel-bridge.json";
  // Polls for at most 400 x 25 ms = 10 s.
  for (int i = 0; i < 400 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::ifstream in(file);
  // With exceptions off, an absent or malformed file yields a discarded value, which is not an
  // object and so ends in the error below.
  const auto record = nlohmann::json::parse(in, nullptr, false);
  if (!record.is_object()) throw std::runtime_error("the host wrote no bridge file");
  child.port = record.at("port").get<uint16_t>();
  child.token = record.at("token").get<std::string>();
  return child;
}

ChildServer ChildServer::echo(const std::string& exe) {
  ChildServer child;
  child.process_ = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr, exe.c_str(), nullptr);
  if (!child.process_) throw std::runtime_error("cannot start " + exe);
  GDataInputStream* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(child.process_));
  // Blocks until the server prints a line; if it exits without one, the pipe closes and the result
  // is null.
  char* line = g_data_input_stream_read_line(lines, nullptr, nullptr, nullptr);
  g_object_unref(lines);
  if (!line) throw std::runtime_error("the echo server gave no port");
  child.port = static_cast<uint16_t>(std::stoi(line));
  g_free(line);
  return child;
}

}  // namespace bench
