#pragma once
// How many connections the system lets wait for accept() on one listening
// socket: /proc/sys/net/core/somaxconn, or SOMAXCONN when that cannot be read.
namespace corvastel::platform {

int system_listen_backlog();

}  // namespace corvastel::platform
