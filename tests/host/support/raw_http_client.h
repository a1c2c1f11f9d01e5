#pragma once
// One TCP connection to the bridge of an application in this process. The
// bridge runs on this thread's main context, so reading pumps it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "test_app.h"

namespace corvastel::testing {

class RawHttpClient {
 public:
  explicit RawHttpClient(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The listening socket's backlog completes the connection before the
    // bridge accepts it.
    connected_ =
        fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawHttpClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawHttpClient(const RawHttpClient&) = delete;
  RawHttpClient& operator=(const RawHttpClient&) = delete;

  bool connected() const { return connected_; }
  int fd() const { return fd_; }

  // A short request fits the socket's buffer: the write never waits.
  bool send(std::string_view text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

  // Runs the main context until a whole response (head and Content-Length
  // body) has come or the bridge closed the connection; answers what came.
  std::string read_response(std::chrono::seconds bound = std::chrono::seconds(20)) {
    std::string in;
    bool closed = false;
    pump_until(
        [&] {
          char buffer[4096];
          const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
          if (n > 0) in.append(buffer, static_cast<size_t>(n));
          if (n == 0) closed = true;
          return closed || whole(in);
        },
        bound);
    return in;
  }

 private:
  static bool whole(const std::string& in) {
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const size_t at = in.find("Content-Length: ");
    if (at == std::string::npos || at > end) return true;
    const size_t length = std::stoul(in.substr(at + 16));
    return in.size() >= end + 4 + length;
  }

  int fd_;
  bool connected_ = false;
};

// True when data arrives on the socket within the bound (the main context
// does not run meanwhile).
inline bool readable_within(int fd, std::chrono::milliseconds bound) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, static_cast<int>(bound.count())) == 1;
}

}  // namespace corvastel::testing
