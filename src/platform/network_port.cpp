/*
 * Provides the port interface over a TCP connection made with gensio, with RFC 2217 serial control
 * over telnet when the name asks for it. Each open builds a Connection that owns its own
 * GensioLoop. Library callbacks only set its flags, append received bytes and wake the loop, while
 * open, write, waitReadable and applyFormat run serviceUntil with a predicate on those flags.
 * Received bytes collect in one string that readQueued hands over whole. An ended connection is
 * reported as Disconnected, with the reason in failure_, and close destroys the Connection, which
 * closes and frees the gensio.
 */
#include "platform/network_port.h"

#include <gensio/gensio.h>
#include <gensio/sergensio.h>

#include <array>
#include <utility>

#include "platform/gensio_loop.h"
#include "platform/port_name.h"

namespace vantor {

namespace {

using Clock = PortChannel::Clock;
// Closing waits this long for the library to finish with the connection.
constexpr auto kCloseLimit = std::chrono::seconds(1);

std::string errorText(int error) { return gensio_err_to_str(error); }

// Maps the program's parity to the RFC 2217 value; a value outside the switch falls back to none.
unsigned int rfc2217Parity(Parity parity) {
    switch (parity) {
    case Parity::None: return SERGENSIO_PARITY_NONE;
    case Parity::Even: return SERGENSIO_PARITY_EVEN;
    case Parity::Odd: return SERGENSIO_PARITY_ODD;
    case Parity::Mark: return SERGENSIO_PARITY_MARK;
    case Parity::Space: return SERGENSIO_PARITY_SPACE;
    }
    return SERGENSIO_PARITY_NONE;
}

}  // namespace

// One connection with its own loop. The library calls back only from inside the loop's
// serviceUntil, on the thread that waits, so nothing here needs a lock.
struct NetworkPort::Connection {
    // A line setting sent to the server, and whether the server took it as sent.
    struct Answer {
        Connection* connection = nullptr;
        // The value requested; the server's reply must equal it to count as confirmed.
        unsigned int asked = 0;
        bool confirmed = false;
    };

    Connection() = default;
    ~Connection() {
        // A Connection whose gensio was never created, or was already freed, has nothing to close.
        if (!io) return;
        const NoBrokenPipeSignal noSignal;
        // It waits, at most kCloseLimit, for onClosed only when the close was started; the gensio
        // is freed either way.
        if (gensio_close(io, onClosed, this) == 0)
            loop.finishUntil(Clock::now() + kCloseLimit, [this] { return closed; });
        gensio_free(io);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static int onEvent(gensio* io, void* data, int event, int error, unsigned char* buffer, gensiods* length,
                       const char* const*) {
        auto& c = *static_cast<Connection*>(data);
        switch (event) {
        case GENSIO_EVENT_READ:
            // A read error marks the connection ended, keeps the library's text as the reason and
            // stops further read callbacks; bytes already received stay queued.
            if (error) {
                c.ended = true;
                c.endReason = errorText(error);
                gensio_set_read_callback_enable(io, false);
            } else {
                c.received.append(reinterpret_cast<const char*>(buffer), *length);
            }
            break;
        case GENSIO_EVENT_WRITE_READY: c.writeReady = true; break;
        // Declined events return before the wake, so they never end a wait.
        default: return GE_NOTSUP;  // modem and line states: nothing here needs them
        }
        c.loop.wake();
        return 0;
    }
    static void onOpened(gensio*, int error, void* data) {
        auto& c = *static_cast<Connection*>(data);
        c.opened = true;
        c.openError = error;
        c.loop.wake();
    }
    static void onClosed(gensio*, void* data) {
        auto& c = *static_cast<Connection*>(data);
        c.closed = true;
        c.loop.wake();
    }
    static void onAnswer(sergensio*, int error, unsigned int value, void* data) {
        auto& answer = *static_cast<Answer*>(data);
        // Confirmed only when the server answered without error and with the very value asked.
        // Asking 9600 baud and getting 19200 back counts as a refusal.
        answer.confirmed = error == 0 && value == answer.asked;
        // Each answer counts down the pending total that applyFormat waits on.
        --answer.connection->pendingAnswers;
        answer.connection->loop.wake();
    }

    GensioLoop loop;
    gensio* io = nullptr;
    std::string where;  // "HOST:PORT", for messages
    bool rfc2217 = false;

    // Set by the callbacks and tested by the predicates of the waits.
    bool opened = false, closed = false, writeReady = false, ended = false;
    int openError = 0;
    std::string endReason;
    std::string received;
    // One slot for each setting applyFormat sends: baud, data size, parity and stop bits.
    std::array<Answer, 4> answers;
    int pendingAnswers = 0;
};

NetworkPort::NetworkPort() = default;
NetworkPort::~NetworkPort() { close(); }

bool NetworkPort::open(const std::string& name, const StopEvent& stop) {
    // A port that is already open is not opened again until it is closed.
    if (connection_) return false;
    failure_.clear();
    std::string problem;
    const auto endpoint = parseNetworkPortName(name, problem);
    if (!endpoint) {
        // A name that does not parse is reported with the parser's problem text.
        failure_ = name + " " + problem;
        return false;
    }
    auto c = std::make_unique<Connection>();
    c->where = endpoint->host + ":" + endpoint->port;
    c->rfc2217 = endpoint->protocol == NetworkProtocol::Rfc2217;
    // Each later failure names HOST:PORT and returns false, and the unkept Connection is destroyed
    // with c.
    const auto fail = [&](const std::string& reason) {
        failure_ = c->where + ": " + reason;
        return false;
    };
    // The loop watches the caller's stop event, so the connect wait below ends when it is set.
    if (!c->loop.watch(stop)) return fail("the network library cannot be started");

    // Requests are a few characters each: they leave at once, not when a segment fills.
    const std::string spec =
        std::string(c->rfc2217 ? "telnet(rfc2217)," : "") + "tcp(nodelay)," + endpoint->host + "," + endpoint->port;
    // Telnet with RFC 2217 is stacked over TCP only for that protocol. For example, host h and
    // port 2000 with RFC 2217 give "telnet(rfc2217),tcp(nodelay),h,2000".
    if (const int error = str_to_gensio(spec.c_str(), c->loop.os(), Connection::onEvent, c.get(), &c->io); error != 0)
        return fail(errorText(error));
    if (const int error = gensio_open(c->io, Connection::onOpened, c.get()); error != 0) return fail(errorText(error));
    const WaitResult waited = c->loop.serviceUntil(Clock::now() + kConnectLimit, [&c] { return c->opened; });
    if (waited == WaitResult::Stopped) return fail("stopped");
    if (waited != WaitResult::Ready) return fail("no connection within 3 s");
    if (c->openError != 0) {
        // The connection never opened: there is nothing to close.
        const std::string reason = errorText(c->openError);
        // io is nulled before it is freed, so the Connection's destructor skips the close.
        gensio_free(std::exchange(c->io, nullptr));
        return fail(reason);
    }
    // Reading is enabled only after a successful open; from here on, onEvent fills received.
    gensio_set_read_callback_enable(c->io, true);
    connection_ = std::move(c);
    return true;
}

void NetworkPort::close() { connection_.reset(); }

bool NetworkPort::isOpen() const { return connection_ != nullptr; }

// A connection that has ended still counts as open until close, but its state is no longer
// readable.
bool NetworkPort::stateReadable() const { return connection_ && !connection_->ended; }

bool NetworkPort::applyFormat(const LineFormat& format) {
    if (!stateReadable()) return false;
    Connection& c = *connection_;
    // A plain TCP connection has no line to set, so any format is accepted.
    if (!c.rfc2217) return true;
    sergensio* serial = gensio_to_sergensio(c.io);
    if (!serial) return false;
    const NoBrokenPipeSignal noSignal;
    using Request = int (*)(sergensio*, unsigned int, sergensio_done, void*);
    const std::array<std::pair<Request, unsigned int>, 4> settings = {{
        {sergensio_baud, format.baudRate},
        {sergensio_datasize, static_cast<unsigned int>(format.dataBits)},
        {sergensio_parity, rfc2217Parity(format.parity)},
        {sergensio_stopbits, static_cast<unsigned int>(format.stopBits)},
    }};
    // All four requests go out before any answer is awaited. A request that cannot be sent returns
    // false without waiting for those sent before it.
    c.pendingAnswers = 0;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        c.answers[i] = {&c, settings[i].second, false};
        if (settings[i].first(serial, settings[i].second, Connection::onAnswer, &c.answers[i]) != 0) return false;
        ++c.pendingAnswers;
    }
    const WaitResult waited =
        c.loop.serviceUntil(Clock::now() + kConnectLimit, [&c] { return c.pendingAnswers == 0 || c.ended; });
    // A deadline, a stop, or an ended connection that leaves answers pending is reported as no
    // confirmation.
    if (waited != WaitResult::Ready || c.pendingAnswers != 0) {
        failure_ = c.where + ": the server did not confirm the line settings";
        return false;
    }
    for (const auto& answer : c.answers) {
        if (!answer.confirmed) {
            failure_ = c.where + ": the server refused the line settings";
            return false;
        }
    }
    return true;
}

bool NetworkPort::purge(bool input, bool output) {
    if (!connection_) return false;
    Connection& c = *connection_;
    // Bytes already received are dropped locally in every case; only RFC 2217 also asks the server
    // to flush its buffers.
    if (input) c.received.clear();
    if (!c.rfc2217 || !(input || output)) return true;
    const unsigned int which = input && output ? SERGENSIO_FLUSH_RCV_XMIT_BUFFERS
                               : input         ? SERGENSIO_FLUSH_RCV_BUFFER
                                               : SERGENSIO_FLUSH_XMIT_BUFFER;
    sergensio* serial = gensio_to_sergensio(c.io);
    const NoBrokenPipeSignal noSignal;
    return serial && sergensio_flush(serial, which) == 0;
}

void NetworkPort::dropStale() {
    if (connection_) connection_->received.clear();
}

WaitResult NetworkPort::write(std::string_view bytes, Clock::time_point deadline, const StopEvent&) {
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    const NoBrokenPipeSignal noSignal;
    // gensio_write may take only part of the bytes. The rest waits for the write-ready callback,
    // which is enabled only for that wait.
    while (!bytes.empty()) {
        if (c.ended) return lost();
        gensiods count = 0;
        if (const int error = gensio_write(c.io, &count, bytes.data(), bytes.size(), nullptr); error != 0) {
            c.ended = true;
            c.endReason = errorText(error);
            return lost();
        }
        bytes.remove_prefix(count);
        // Leaves before enabling the callback once all bytes have gone out.
        if (bytes.empty()) break;
        c.writeReady = false;
        gensio_set_write_callback_enable(c.io, true);
        const WaitResult waited = c.loop.serviceUntil(deadline, [&c] { return c.writeReady || c.ended; });
        gensio_set_write_callback_enable(c.io, false);
        // A stop, deadline or failure of the wait goes to the caller; an ended connection is
        // caught by the check at the top of the next round.
        if (waited != WaitResult::Ready) return waited;
    }
    return WaitResult::Ready;
}

WaitResult NetworkPort::waitReadable(Clock::time_point deadline, const StopEvent&) {
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    const WaitResult waited = c.loop.serviceUntil(deadline, [&c] { return !c.received.empty() || c.ended; });
    // Ready with nothing received means the wait ended only because the connection ended.
    if (waited == WaitResult::Ready && c.received.empty()) return lost();
    return waited;
}

WaitResult NetworkPort::readQueued(std::string& data, bool& lineError) {
    lineError = false;
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    // Queued bytes are handed over even after the connection ended. Bytes that arrived before the
    // far end closed are read first, and only the next call reports the loss.
    if (c.received.empty()) return c.ended ? lost() : WaitResult::Ready;
    // Appends to data and leaves received empty.
    data += std::exchange(c.received, std::string());
    return WaitResult::Ready;
}

WaitResult NetworkPort::lost() {
    // Every caller has checked that a connection exists. The library's error text is used when one
    // was kept, else the generic words.
    failure_ = connection_->where + ": " +
               (connection_->endReason.empty() ? std::string("connection lost") : connection_->endReason);
    return WaitResult::Disconnected;
}

std::string NetworkPort::failureReason() const { return failure_; }

}  // namespace vantor
