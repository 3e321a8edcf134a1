#include "platform/network_port.h"

#include <gensio/gensio.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/gensio_unix.h>
#include <gensio/selector.h>
#include <gensio/sergensio.h>
#include <pthread.h>

#include <csignal>

#include <array>
#include <utility>

#include "platform/port_name.h"

namespace vantor {

namespace {

using Clock = PortChannel::Clock;
// Closing waits this long for the library to finish with the connection.
constexpr auto kCloseLimit = std::chrono::seconds(1);

std::string errorText(int error) { return gensio_err_to_str(error); }

// A write to a connection the server has closed raises SIGPIPE, which would end the
// program: the library's calls run with it held back on this thread, and one it
// raised is taken off again, so that the write fails instead.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~NoBrokenPipeSignal() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    sigset_t pipe_{}, previous_{};
    bool wasPending_ = false;
};

gensio_time gensioTime(Clock::duration left) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {ns / 1'000'000'000, static_cast<std::int32_t>(ns % 1'000'000'000)};
}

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

// One connection with its own event loop. The library calls back only from inside
// serviceUntil, on the thread that waits, so nothing here needs a lock.
struct NetworkPort::Connection {
    // A line setting sent to the server, and whether the server took it as sent.
    struct Answer {
        Connection* connection = nullptr;
        unsigned int asked = 0;
        bool confirmed = false;
    };

    Connection() {
        sel_alloc_selector_nothread(&selector);
        if (selector) gensio_unix_funcs_alloc(selector, 0, &os);
        if (os) waiter = gensio_os_funcs_alloc_waiter(os);
    }
    ~Connection() {
        const NoBrokenPipeSignal noSignal;
        if (io) {
            if (gensio_close(io, onClosed, this) == 0) serviceUntil(Clock::now() + kCloseLimit, [this] { return closed; });
            gensio_free(io);
        }
        if (stopIod) {
            os->clear_fd_handlers(stopIod);
            serviceUntil(Clock::now() + kCloseLimit, [this] { return stopCleared; });
            os->release_iod(stopIod);
        }
        if (waiter) gensio_os_funcs_free_waiter(os, waiter);
        if (os) gensio_os_funcs_free(os);
        if (selector) sel_free_selector(selector);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Watches the stop event beside the connection, so that setting it ends a wait.
    bool watch(const StopEvent& event) {
        if (!waiter || os->add_iod(os, GENSIO_IOD_SOCKET, event.fd(), &stopIod) != 0) return false;
        if (os->set_fd_handlers(stopIod, this, onStop, nullptr, nullptr, onStopCleared) != 0) {
            os->release_iod(stopIod);
            stopIod = nullptr;
            return false;
        }
        stop = &event;
        return true;
    }

    // Runs the loop until `done`, the deadline or the stop event.
    template <typename Done>
    WaitResult serviceUntil(Clock::time_point deadline, Done done) {
        const NoBrokenPipeSignal noSignal;
        for (;;) {
            if (done()) return WaitResult::Ready;
            if (stop && stop->isSet()) return WaitResult::Stopped;
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero()) return WaitResult::TimedOut;
            if (stopIod) os->set_read_handler(stopIod, true);
            gensio_time timeout = gensioTime(left);
            gensio_os_funcs_wait(os, waiter, 1, &timeout);
        }
    }

    static int onEvent(gensio* io, void* data, int event, int error, unsigned char* buffer, gensiods* length,
                       const char* const*) {
        auto& c = *static_cast<Connection*>(data);
        switch (event) {
        case GENSIO_EVENT_READ:
            if (error) {
                c.ended = true;
                c.endReason = errorText(error);
                gensio_set_read_callback_enable(io, false);
            } else {
                c.received.append(reinterpret_cast<const char*>(buffer), *length);
            }
            break;
        case GENSIO_EVENT_WRITE_READY: c.writeReady = true; break;
        default: return GE_NOTSUP;  // modem and line states: nothing here needs them
        }
        gensio_os_funcs_wake(c.os, c.waiter);
        return 0;
    }
    static void onOpened(gensio*, int error, void* data) {
        auto& c = *static_cast<Connection*>(data);
        c.opened = true;
        c.openError = error;
        gensio_os_funcs_wake(c.os, c.waiter);
    }
    static void onClosed(gensio*, void* data) {
        auto& c = *static_cast<Connection*>(data);
        c.closed = true;
        gensio_os_funcs_wake(c.os, c.waiter);
    }
    static void onAnswer(sergensio*, int error, unsigned int value, void* data) {
        auto& answer = *static_cast<Answer*>(data);
        answer.confirmed = error == 0 && value == answer.asked;
        --answer.connection->pendingAnswers;
        gensio_os_funcs_wake(answer.connection->os, answer.connection->waiter);
    }
    static void onStop(gensio_iod* iod, void* data) {
        auto& c = *static_cast<Connection*>(data);
        // The event stays set until reset: listen again only at the next wait.
        c.os->set_read_handler(iod, false);
        gensio_os_funcs_wake(c.os, c.waiter);
    }
    static void onStopCleared(gensio_iod*, void* data) {
        auto& c = *static_cast<Connection*>(data);
        c.stopCleared = true;
        gensio_os_funcs_wake(c.os, c.waiter);
    }

    selector_s* selector = nullptr;
    gensio_os_funcs* os = nullptr;
    gensio_waiter* waiter = nullptr;
    gensio_iod* stopIod = nullptr;
    const StopEvent* stop = nullptr;
    gensio* io = nullptr;
    std::string where;  // "HOST:PORT", for messages
    bool rfc2217 = false;

    bool opened = false, closed = false, stopCleared = false, writeReady = false, ended = false;
    int openError = 0;
    std::string endReason;
    std::string received;
    std::array<Answer, 4> answers;
    int pendingAnswers = 0;
};

NetworkPort::NetworkPort() = default;
NetworkPort::~NetworkPort() { close(); }

bool NetworkPort::open(const std::string& name, const StopEvent& stop) {
    if (connection_) return false;
    failure_.clear();
    std::string problem;
    const auto endpoint = parseNetworkPortName(name, problem);
    if (!endpoint) {
        failure_ = name + " " + problem;
        return false;
    }
    auto c = std::make_unique<Connection>();
    c->where = endpoint->host + ":" + endpoint->port;
    c->rfc2217 = endpoint->protocol == NetworkProtocol::Rfc2217;
    const auto fail = [&](const std::string& reason) {
        failure_ = c->where + ": " + reason;
        return false;
    };
    if (!c->watch(stop)) return fail("the network library cannot be started");

    // Requests are a few characters each: they leave at once, not when a segment fills.
    const std::string spec =
        std::string(c->rfc2217 ? "telnet(rfc2217)," : "") + "tcp(nodelay)," + endpoint->host + "," + endpoint->port;
    if (const int error = str_to_gensio(spec.c_str(), c->os, Connection::onEvent, c.get(), &c->io); error != 0)
        return fail(errorText(error));
    if (const int error = gensio_open(c->io, Connection::onOpened, c.get()); error != 0) return fail(errorText(error));
    const WaitResult waited = c->serviceUntil(Clock::now() + kConnectLimit, [&c] { return c->opened; });
    if (waited == WaitResult::Stopped) return fail("stopped");
    if (waited != WaitResult::Ready) return fail("no connection within 3 s");
    if (c->openError != 0) {
        // The connection never opened: there is nothing to close.
        const std::string reason = errorText(c->openError);
        gensio_free(std::exchange(c->io, nullptr));
        return fail(reason);
    }
    gensio_set_read_callback_enable(c->io, true);
    connection_ = std::move(c);
    return true;
}

void NetworkPort::close() { connection_.reset(); }

bool NetworkPort::isOpen() const { return connection_ != nullptr; }

bool NetworkPort::stateReadable() const { return connection_ && !connection_->ended; }

bool NetworkPort::applyFormat(const LineFormat& format) {
    if (!stateReadable()) return false;
    Connection& c = *connection_;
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
    c.pendingAnswers = 0;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        c.answers[i] = {&c, settings[i].second, false};
        if (settings[i].first(serial, settings[i].second, Connection::onAnswer, &c.answers[i]) != 0) return false;
        ++c.pendingAnswers;
    }
    const WaitResult waited =
        c.serviceUntil(Clock::now() + kConnectLimit, [&c] { return c.pendingAnswers == 0 || c.ended; });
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
    if (input) c.received.clear();
    if (!c.rfc2217 || !(input || output)) return true;
    const unsigned int which = input && output ? SERGENSIO_FLUSH_RCV_XMIT_BUFFERS
                               : input         ? SERGENSIO_FLUSH_RCV_BUFFER
                                               : SERGENSIO_FLUSH_XMIT_BUFFER;
    sergensio* serial = gensio_to_sergensio(c.io);
    const NoBrokenPipeSignal noSignal;
    return serial && sergensio_flush(serial, which) == 0;
}

WaitResult NetworkPort::write(std::string_view bytes, Clock::time_point deadline, const StopEvent&) {
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    const NoBrokenPipeSignal noSignal;
    while (!bytes.empty()) {
        if (c.ended) return lost();
        gensiods count = 0;
        if (const int error = gensio_write(c.io, &count, bytes.data(), bytes.size(), nullptr); error != 0) {
            c.ended = true;
            c.endReason = errorText(error);
            return lost();
        }
        bytes.remove_prefix(count);
        if (bytes.empty()) break;
        c.writeReady = false;
        gensio_set_write_callback_enable(c.io, true);
        const WaitResult waited = c.serviceUntil(deadline, [&c] { return c.writeReady || c.ended; });
        gensio_set_write_callback_enable(c.io, false);
        if (waited != WaitResult::Ready) return waited;
    }
    return WaitResult::Ready;
}

WaitResult NetworkPort::waitReadable(Clock::time_point deadline, const StopEvent&) {
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    const WaitResult waited = c.serviceUntil(deadline, [&c] { return !c.received.empty() || c.ended; });
    if (waited == WaitResult::Ready && c.received.empty()) return lost();
    return waited;
}

WaitResult NetworkPort::readQueued(std::string& data, bool& lineError) {
    lineError = false;
    if (!connection_) return WaitResult::Failed;
    Connection& c = *connection_;
    if (c.received.empty()) return c.ended ? lost() : WaitResult::Ready;
    data += std::exchange(c.received, std::string());
    return WaitResult::Ready;
}

WaitResult NetworkPort::lost() {
    failure_ = connection_->where + ": " +
               (connection_->endReason.empty() ? std::string("connection lost") : connection_->endReason);
    return WaitResult::Disconnected;
}

std::string NetworkPort::failureReason() const { return failure_; }

}  // namespace vantor
