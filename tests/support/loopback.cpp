/*
 * Builds IPv4 loopback addresses, and finds a free TCP port by binding to port 0 and reading back
 * the port the kernel picked.
 */
#include "support/loopback.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace vantor::test {

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Both port and address are converted to network byte order, as sockaddr_in requires.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Closing the socket releases the port, so it is free only at this moment; another socket may
    // take it before the caller binds.
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace vantor::test
