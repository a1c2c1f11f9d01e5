#pragma once
// A blocking HTTP/1.1 client on one kept-alive loopback connection: the
// cheapest native caller, so what it measures is the server's cost.
#include <cstdint>
#include <string>

namespace bench {

class KeepAliveClient {
 public:
  explicit KeepAliveClient(uint16_t port);  // throws when it cannot connect
  ~KeepAliveClient();
  KeepAliveClient(const KeepAliveClient&) = delete;
  KeepAliveClient& operator=(const KeepAliveClient&) = delete;

  struct Answer {
    int status = 0;
    std::string body;
  };
  // Sends a complete request text and reads one answer (Content-Length framed).
  Answer send(const std::string& request);

 private:
  int fd_ = -1;
  std::string buffer_;
};

// "POST <path> HTTP/1.1" with a Host of 127.0.0.1:<port>, the extra header
// lines (each ending in CRLF) and a JSON body.
std::string post_request(uint16_t port, const std::string& path, const std::string& headers,
                         const std::string& body);

}  // namespace bench
