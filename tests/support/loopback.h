#pragma once
// TCP on 127.0.0.1 for the tests of network lines: an address, and a port nothing
// listens on at the moment.

#include <netinet/in.h>

namespace vantor::test {

sockaddr_in loopbackAddress(int port);
int freeLoopbackPort();

}  // namespace vantor::test
