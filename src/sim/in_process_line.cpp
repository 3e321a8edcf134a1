/*
 * Answers the link's transactions from a simulated module in the same process. open records the
 * settings, and Transact feeds the request to the module and returns its first reply, unless the
 * line is closed or the module would not hear it.
 */
#include "sim/in_process_line.h"

namespace vantor::sim {

namespace {

// The parity a port's parity code puts on the line; mark and space none a module takes.
std::optional<Parity> portParity(std::uint32_t code) {
    // Codes 0 and 3 both give no parity; any other code gives nullopt, which never equals a
    // module's parity, so hears is false.
    switch (code) {
    case 0:
    case 3: return Parity::None;
    case 1: return Parity::Even;
    case 4: return Parity::Odd;
    default: return std::nullopt;
    }
}

}  // namespace

int InProcessLine::open(const vantor::LineSettings& settings) {
    settings_ = settings;
    open_ = openResult == 0;
    return openResult;
}

int InProcessLine::Close() {
    const bool wasOpen = open_;
    open_ = false;
    // Closing an already closed line gives -2.
    return wasOpen ? 0 : -2;
}

bool InProcessLine::hears() const {
    if (adapterNeeded && adapterMode() != *adapterNeeded) return false;
    const sim::LineSettings& line = module_.module().settings().line;
    return static_cast<int>(settings_.baudRate) == line.baud && portParity(settings_.parityCode) == line.parity &&
           static_cast<int>(settings_.dataBits) == line.dataBits &&
           static_cast<int>(settings_.stopBits) == line.stopBits;
}

int InProcessLine::Transact(std::string_view request, std::string& reply) {
    reply.clear();
    if (!open_) return kTransactFailed;
    if (!hears()) return kTransactTimeout;
    for (const LineExchange& exchange : module_.receive(std::string(request)))
        if (exchange.reply) {
            // Only the first exchange with a reply counts, and its reply is cut to kReplyCapacity.
            reply = exchange.reply->substr(0, kReplyCapacity);
            return kTransactDone;
        }
    return kTransactTimeout;
}

}  // namespace vantor::sim
