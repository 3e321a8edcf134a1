/*
 * Gives StopEvent its eventfd: set adds one to the counter, which makes the descriptor readable,
 * reset reads the counter back to zero, and every wait polls the descriptor. MakePortChannel picks
 * the channel kind from the port's name alone.
 */
#include "platform/port_channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/network_port.h"
#include "platform/port_name.h"
#include "platform/serial_port.h"

namespace vantor {

// ---- StopEvent ------------------------------------------------------------------

StopEvent::StopEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

StopEvent::~StopEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void StopEvent::set() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
}

// Non-blocking, so resetting an event that is not set returns at once instead of waiting.
void StopEvent::reset() {
    std::uint64_t value;
    [[maybe_unused]] auto read = ::read(fd_, &value, sizeof value);
}

bool StopEvent::isSet() const { return waitFor(0); }

bool StopEvent::waitFor(int ms) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        // Rounded up so that a wait is never cut short; an interrupted poll goes round again with
        // what is left of the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r >= 0 || errno != EINTR) return r > 0;
    }
}

std::unique_ptr<PortChannel> MakePortChannel(const std::string& portName) {
    if (isNetworkPortName(portName)) return std::make_unique<NetworkPort>();
    return std::make_unique<SerialPort>();
}

}  // namespace vantor
