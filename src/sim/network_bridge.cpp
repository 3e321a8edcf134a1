/*
 * Carries the module's pseudo-terminal over TCP with the gensio library, either as a listening
 * server for one client or as a connection to the port of a remote serial device server. Each
 * bridge owns a Server that holds the line's descriptor, an event loop and the gensio objects. The
 * constructors open the line and set up the network end on the caller's thread, then hand the loop
 * to a thread that runs serve() until stop_ is set. Bytes from the line go to the client in
 * lineReadable, and bytes from the client go to the line in onClientEvent. Over RFC 2217, a
 * listening bridge puts the client's rate and format on the line through answer(), while a
 * connecting bridge polls the line and pushes changes to the server through followLine().
 */
#include "sim/network_bridge.h"

#include <fcntl.h>
#include <gensio/gensio.h>
#include <gensio/sergensio.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "cmdline/numbers.h"
#include "platform/gensio_loop.h"
#include "platform/network_port.h"
#include "sim/terminal.h"

namespace vantor::sim {

namespace {

using Clock = GensioLoop::Clock;

// A connected bridge looks at the module's settings this often and sends them on when
// they changed: they change after APLY, and the next request comes at the new rate.
constexpr auto kFollowInterval = std::chrono::milliseconds(20);

// Codes other than none, even and odd give nothing, and answer() then keeps the parity the line
// already has.
std::optional<Parity> parityOfRfc2217(int code) {
    switch (code) {
    case SERGENSIO_PARITY_NONE: return Parity::None;
    case SERGENSIO_PARITY_EVEN: return Parity::Even;
    case SERGENSIO_PARITY_ODD: return Parity::Odd;
    default: return std::nullopt;  // mark and space: not a module's format
    }
}

// The return after the switch is reached only for a value outside the three enumerators.
int rfc2217OfParity(Parity parity) {
    switch (parity) {
    case Parity::None: return SERGENSIO_PARITY_NONE;
    case Parity::Even: return SERGENSIO_PARITY_EVEN;
    case Parity::Odd: return SERGENSIO_PARITY_ODD;
    }
    return SERGENSIO_PARITY_NONE;
}

}  // namespace

// Splits at the first colon: the part before must be tcp or rfc2217, and the part after a whole
// number from 0 to 65535. For example rfc2217:4001 gives rfc2217 true and port 4001, while plain
// tcp (no colon) or udp:5 fails with the usage message. The bind address keeps its default here,
// and parseOptions fills it in from --bind.
std::optional<ListenSettings> parseListen(const std::string& text, std::string& error) {
    ListenSettings settings;
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    if (colon == std::string::npos || (kind != "tcp" && kind != "rfc2217")) {
        error = "--listen takes tcp:PORT or rfc2217:PORT";
        return std::nullopt;
    }
    settings.rfc2217 = kind == "rfc2217";
    const auto port = cmdline::parseWhole<int>(text.substr(colon + 1), 0, 65535);
    if (!port) {
        error = cmdline::rangeMessage("--listen", text.substr(colon + 1), 0, 65535, "a TCP port (0: any free one)");
        return std::nullopt;
    }
    settings.port = *port;
    return settings;
}

// The accepter and its one client, or the connection to a server, and the line, on the
// loop of the bridge's thread. Made and let go of on the owner's thread while that
// thread does not run.
struct NetworkBridge::Server {
    // The line goes last: the loop lets go of its watch on it first.
    struct LineDescriptor {
        int fd = -1;
        ~LineDescriptor() {
            if (fd >= 0) ::close(fd);
        }
    };

    // Runs on the owner's thread after the bridge's thread has joined. gensio_close finishes
    // asynchronously through onClosed, so the loop is given up to one second to report it before
    // the client is freed. If gensio_close refuses, the client is freed at once. The accepter is
    // shut down synchronously and then freed.
    ~Server() {
        if (client) {  // closed first: the library lets go of a connection once it is closed
            const auto onClosed = [](gensio*, void* data) {
                auto& server = *static_cast<Server*>(data);
                server.clientClosed = true;
                server.loop.wake();
            };
            if (gensio_close(client, onClosed, this) == 0)
                loop.finishUntil(Clock::now() + std::chrono::seconds(1), [this] { return clientClosed; });
            gensio_free(client);
        }
        if (accepter) {
            gensio_acc_shutdown_s(accepter);
            gensio_acc_free(accepter);
        }
    }

    // Opens the line and watches it and `stop`; the reason when that fails.
    std::string attachLine(const std::string& path, const LineSettings& settings, const StopEvent& stop) {
        // startLine keeps the settings the line opened with, so each new listening client starts
        // from them, while line tracks what is applied now.
        startLine = line = settings;
        // Non-blocking, so a read in lineReadable returns at once when nothing is waiting;
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal. lineFd refers
        // to this field, so the check below sees the new descriptor.
        lineDescriptor.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (lineFd < 0) return "cannot open the line " + path;
        if (!loop.watch(stop) || !loop.watchReadable(lineFd, [this] { lineReadable(); }))
            return "the network library cannot be started";
        return {};
    }

    // Runs the loop until the stop event, or until the server ends the connection.
    void serve() {
        for (;;) {
            // Without following (listening, or a plain TCP connection) the loop waits with no
            // deadline. When following, it times out every 20 ms, and each timeout falls through
            // to followLine. Any other result, such as ended turning true in lose(), ends serve().
            const auto until = followsLine ? Clock::now() + kFollowInterval : Clock::time_point::max();
            if (loop.serviceUntil(until, [this] { return ended; }) != WaitResult::TimedOut) return;
            followLine();
        }
    }

    // Called when a client connects and whenever answer() accepts a change.
    void setLine() {
        setRawFormat(lineFd, line);
        setLineSpeed(lineFd, line.baud);
    }

    // Only new-connection events are handled. A second client arriving while one is connected is
    // freed at once, which drops it. A new client gets the line reset to startLine, so settings an
    // earlier RFC 2217 client chose do not carry over.
    static int onAccepterEvent(gensio_accepter*, void* data, int event, void* eventData) {
        auto& server = *static_cast<Server*>(data);
        if (event != GENSIO_ACC_EVENT_NEW_CONNECTION) return GE_NOTSUP;
        auto* io = static_cast<gensio*>(eventData);
        if (server.client) {  // one client at a time, as the line has one master
            gensio_free(io);
            return 0;
        }
        server.client = io;
        server.line = server.startLine;
        server.setLine();
        gensio_set_callback(io, onClientEvent, &server);
        gensio_set_read_callback_enable(io, true);
        return 0;
    }

    // Serves both roles. accepter is null only when connected to a server, so a read error there
    // means the server connection is lost. A listening client's error just frees the slot for the
    // next client.
    static int onClientEvent(gensio* io, void* data, int event, int error, unsigned char* buffer, gensiods* length,
                             const char* const*) {
        auto& server = *static_cast<Server*>(data);
        switch (event) {
        case GENSIO_EVENT_READ:
            if (error && !server.accepter) {
                server.lose(error);
                return 0;
            }
            if (error) {  // the client went: the next one may come
                server.client = nullptr;
                gensio_set_read_callback_enable(io, false);
                // The client is freed in the close callback, once gensio has finished with it;
                // server.client was already cleared above, so nothing else points to it.
                gensio_close(
                    io, [](gensio* closed, void*) { gensio_free(closed); }, nullptr);
                return 0;
            }
            // The count the non-blocking write took is reported back through *length; a failed
            // write leaves *length as it was.
            if (const ssize_t written = ::write(server.lineFd, buffer, *length); written >= 0)
                *length = static_cast<gensiods>(written);
            return 0;
        case GENSIO_EVENT_SER_BAUD:
        case GENSIO_EVENT_SER_DATASIZE:
        case GENSIO_EVENT_SER_PARITY:
        // For these serial events, buffer carries the requested value as an int.
        case GENSIO_EVENT_SER_STOPBITS: return server.answer(io, event, *reinterpret_cast<int*>(buffer));
        // A purge request discards both queued directions on the pseudo-terminal.
        case GENSIO_EVENT_SER_FLUSH: tcflush(server.lineFd, TCIOFLUSH); return 0;
        default: return GE_NOTSUP;  // modem lines and flow control: a module line has none
        }
    }

    // Takes the setting a client asks for (0 asks what it is) and tells what holds now.
    int answer(gensio* io, int event, int asked) {
        sergensio* serial = gensio_to_sergensio(io);
        if (!serial) return GE_NOTSUP;
        LineSettings wanted = line;
        switch (event) {
        case GENSIO_EVENT_SER_BAUD:
            // A value is taken only when in range: a baud above 0, 5 to 8 data bits, a parity
            // parityOfRfc2217 knows, or 1 or 2 stop bits. Anything else, including 0, leaves the
            // setting as it is.
            if (asked > 0) wanted.baud = asked;
            break;
        case GENSIO_EVENT_SER_DATASIZE:
            if (asked >= 5 && asked <= 8) wanted.dataBits = asked;
            break;
        case GENSIO_EVENT_SER_PARITY:
            if (const auto parity = parityOfRfc2217(asked)) wanted.parity = *parity;
            break;
        default:
            // default covers GENSIO_EVENT_SER_STOPBITS, the only other event onClientEvent passes
            // here.
            if (asked == 1 || asked == 2) wanted.stopBits = asked;
            break;
        }
        // The line is reprogrammed only when the wanted set differs from the current one.
        if (!(wanted == line)) {
            line = wanted;
            setLine();
        }
        // The reply always carries the value now in force. A request for 9 data bits on an 8-bit
        // line is answered with 8, and a query of 0 for the baud at 9600 gets 9600.
        switch (event) {
        case GENSIO_EVENT_SER_BAUD: return sergensio_baud(serial, static_cast<unsigned>(line.baud), nullptr, nullptr);
        case GENSIO_EVENT_SER_DATASIZE:
            return sergensio_datasize(serial, static_cast<unsigned>(line.dataBits), nullptr, nullptr);
        case GENSIO_EVENT_SER_PARITY:
            return sergensio_parity(serial, static_cast<unsigned>(rfc2217OfParity(line.parity)), nullptr, nullptr);
        default: return sergensio_stopbits(serial, static_cast<unsigned>(line.stopBits), nullptr, nullptr);
        }
    }

    // Completion callback of gensio_open in the connecting constructor: opened ends that
    // constructor's wait, and openError holds the result it checks.
    static void onOpened(gensio*, int error, void* data) {
        auto& server = *static_cast<Server*>(data);
        server.opened = true;
        server.openError = error;
        server.loop.wake();
    }

    // Runs on the bridge's thread. Reading stops and the reason is stored under failureMutex,
    // because failure() reads it from the owner's thread. ended makes serve() return, and onLost
    // (onStopSignal in vantor-sim's serve()) also ends the line server.
    void lose(int error) {
        gensio_set_read_callback_enable(client, false);
        {
            const std::lock_guard lock(failureMutex);
            failure = where + ": " + gensio_err_to_str(error);
        }
        ended = true;
        if (onLost) onLost();
    }

    // Sends the line's settings to the server when the module has changed them.
    void followLine() {
        // Reads the settings actually on the pseudo-terminal and compares them with sent, so the
        // server is told only on a change. On the constructor's first call sent is empty, so the
        // settings go out whenever they can be read and the client speaks RFC 2217. All four
        // settings are sent each time, without waiting for replies.
        const auto now = lineSettingsOf(lineFd);
        sergensio* serial = gensio_to_sergensio(client);
        if (!now || (sent && *now == *sent) || !serial) return;
        sergensio_baud(serial, static_cast<unsigned>(now->baud), nullptr, nullptr);
        sergensio_datasize(serial, static_cast<unsigned>(now->dataBits), nullptr, nullptr);
        sergensio_parity(serial, static_cast<unsigned>(rfc2217OfParity(now->parity)), nullptr, nullptr);
        sergensio_stopbits(serial, static_cast<unsigned>(now->stopBits), nullptr, nullptr);
        sent = now;
    }

    // What the module sends goes to the client, or nowhere while there is none.
    void lineReadable() {
        // One read of at most 512 bytes per readiness event. Reading even with no client drains
        // the pseudo-terminal; those bytes are dropped.
        char buffer[512];
        const ssize_t count = ::read(lineFd, buffer, sizeof buffer);
        if (count <= 0 || !client) return;
        gensiods written = 0;
        gensio_write(client, &written, buffer, static_cast<gensiods>(count), nullptr);
    }

    LineDescriptor lineDescriptor;
    // Declared after lineDescriptor, so it binds to a member that is already constructed.
    // lineDescriptor, being first, is destroyed after the loop, as its comment requires.
    const int& lineFd = lineDescriptor.fd;
    GensioLoop loop;
    gensio_accepter* accepter = nullptr;
    gensio* client = nullptr;
    // Set by the destructor's close callback to end its wait.
    bool clientClosed = false;
    LineSettings startLine, line;

    // Connected to a server:
    std::string where;  // "HOST:PORT", for messages
    // opened is set by onOpened, and ended is set by lose() to end serve().
    bool opened = false, ended = false;
    int openError = 0;
    bool followsLine = false;          // over RFC 2217
    std::optional<LineSettings> sent;  // what the server was last told
    std::function<void()> onLost;
    mutable std::mutex failureMutex;
    std::string failure;
};

// Everything is set up on the caller's thread, so a failure throws before the thread starts.
// server_ is already a member by then, so the throw destroys the Server and closes the line.
NetworkBridge::NetworkBridge(const ListenSettings& settings, const std::string& linePath, const LineSettings& line)
    : server_(std::make_unique<Server>()) {
    Server& server = *server_;
    const auto fail = [&](const std::string& reason) {
        throw std::runtime_error("cannot listen on " + settings.bind + ":" + std::to_string(settings.port) + ": " +
                                 reason);
    };
    if (const std::string problem = server.attachLine(linePath, line, stop_); !problem.empty()) fail(problem);
    const std::string spec = std::string(settings.rfc2217 ? "telnet(rfc2217)," : "") + "tcp(nodelay)," + settings.bind +
                             "," + std::to_string(settings.port);
    if (const int error =
            str_to_gensio_accepter(spec.c_str(), server.loop.os(), Server::onAccepterEvent, &server, &server.accepter);
        error != 0)
        fail(gensio_err_to_str(error));
    if (const int error = gensio_acc_startup(server.accepter); error != 0) fail(gensio_err_to_str(error));

    // The bound port is read back as text, which matters for port 0, where the system chooses. If
    // the query leaves the buffer alone, the address shows port 0.
    char port[16] = "0";
    gensiods length = sizeof port;
    gensio_acc_control(server.accepter, GENSIO_CONTROL_DEPTH_FIRST, GENSIO_CONTROL_GET, GENSIO_ACC_CONTROL_LPORT, port,
                       &length);
    const bool v6 = settings.bind.find(':') != std::string::npos;
    address_ = std::string(settings.rfc2217 ? "rfc2217://" : "tcp://") + (v6 ? "[" : "") + settings.bind +
               (v6 ? "]" : "") + ":" + port;
    thread_ = std::thread([this] { server_->serve(); });
}

// gensio_open returns before the connection exists, and onOpened reports the outcome. So the
// caller's thread services the loop itself until opened is true or the connect limit passes.
NetworkBridge::NetworkBridge(const NetworkEndpoint& endpoint, const std::string& linePath, const LineSettings& line,
                             std::function<void()> onLost)
    : server_(std::make_unique<Server>()) {
    Server& server = *server_;
    server.where = endpoint.host + ":" + endpoint.port;
    const auto fail = [&](const std::string& reason) {
        throw std::runtime_error("cannot reach " + server.where + ": " + reason);
    };
    if (const std::string problem = server.attachLine(linePath, line, stop_); !problem.empty()) fail(problem);
    const bool rfc2217 = endpoint.protocol == NetworkProtocol::Rfc2217;
    const std::string spec =
        std::string(rfc2217 ? "telnet(rfc2217)," : "") + "tcp(nodelay)," + endpoint.host + "," + endpoint.port;
    if (const int error = str_to_gensio(spec.c_str(), server.loop.os(), Server::onClientEvent, &server, &server.client);
        error != 0)
        fail(gensio_err_to_str(error));
    // The open never started, so the client is freed without a close.
    if (const int error = gensio_open(server.client, Server::onOpened, &server); error != 0) {
        gensio_free(std::exchange(server.client, nullptr));
        fail(gensio_err_to_str(error));
    }
    if (server.loop.serviceUntil(Clock::now() + NetworkPort::kConnectLimit, [&server] { return server.opened; }) !=
        WaitResult::Ready)
        fail("no connection within 3 s");
    if (server.openError != 0) {  // never opened: there is nothing to close
        gensio_free(std::exchange(server.client, nullptr));
        fail(gensio_err_to_str(server.openError));
    }
    // Reading starts only once the outcome is known. onLost and followsLine are stored before the
    // thread starts, so the loop never sees them half set.
    gensio_set_read_callback_enable(server.client, true);
    server.onLost = std::move(onLost);
    server.followsLine = rfc2217;
    // Over RFC 2217 the server's port takes the line's settings at once, before the first follow
    // interval.
    if (rfc2217) server.followLine();
    thread_ = std::thread([this] { server_->serve(); });
}

// Locked because lose() writes failure on the bridge's thread.
std::string NetworkBridge::failure() const {
    const std::lock_guard lock(server_->failureMutex);
    return server_->failure;
}

// Setting stop_ ends the loop, and the join comes before any member is destroyed, so server_ is
// never freed while its loop runs. The Server then goes before stop_, which its loop watched.
NetworkBridge::~NetworkBridge() {
    stop_.set();
    thread_.join();
}

}  // namespace vantor::sim
