/*
 * Sends a prepared request over one blocking socket and cuts the answer out of the byte stream.
 * send reads until the blank line that ends the head, takes the status and Content-Length from it,
 * then reads until the body is complete. buffer_ carries surplus bytes over to the next call.
 */
#include "keep_alive_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

KeepAliveClient::KeepAliveClient(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("no socket");
  // Turns off Nagle's algorithm, so small requests leave at once and add no delay to the measured
  // time.
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The destructor does not run when a constructor throws, so the socket is closed here.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
}

KeepAliveClient::~KeepAliveClient() { ::close(fd_); }

KeepAliveClient::Answer KeepAliveClient::send(const std::string& request) {
  for (size_t sent = 0; sent < request.size();) {
    // May accept only part of the request, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("the connection closed while sending");
    sent += static_cast<size_t>(n);
  }
  char chunk[4096];
  auto fill = [&] {
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("the connection closed while reading");
    buffer_.append(chunk, static_cast<size_t>(n));
  };
  size_t head_end;
  while ((head_end = buffer_.find("\r\n\r\n")) == std::string::npos) fill();
  const std::string head = buffer_.substr(0, head_end);
  Answer answer;
  // In "HTTP/1.1 200 OK" the first space is at 8, so the three characters from 9 give 200.
  answer.status = std::stoi(head.substr(head.find(' ') + 1, 3));
  size_t length = 0;
  for (size_t line = head.find("\r\n"); line != std::string::npos;
       line = head.find("\r\n", line + 2)) {
    static constexpr char kLength[] = "content-length:";
    // The size minus one leaves out the terminating null; stoul skips the space after the colon.
    // Without this header the length stays 0.
    if (strncasecmp(head.c_str() + line + 2, kLength, sizeof kLength - 1) == 0)
      length = std::stoul(head.substr(line + 2 + sizeof kLength - 1));
  }
  const size_t body_start = head_end + 4;
  while (buffer_.size() < body_start + length) fill();
  answer.body = buffer_.substr(body_start, length);
  // Drops exactly this answer, so the next search starts at the following head.
  buffer_.erase(0, body_start + length);
  return answer;
}

std::string post_request(uint16_t port, const std::string& path, const std::string& headers,
                         const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
         headers +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

}  // namespace bench
