// The port object on a network line, against a small TCP server of the test's own:
// one connection kept across reopening, the network allowance in the reply wait, the
// stop event, a server that goes, and one that never lets the connection in.

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "link/sio.h"
#include "platform/port_name.h"
#include "support/loopback.h"
#include "support/pty_peer.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;

using test::loopbackAddress;

// Listens on a free loopback port and serves one connection at a time: `answer` gets
// each chunk read, and what it returns goes back.
class TcpServer {
public:
    using Answer = std::function<std::string(const std::string& request)>;

    // Binding to port 0 lets the system choose a free port, and getsockname reads that port back.
    // The backlog is passed straight to listen; one test passes 0 so the queue fills quickly.
    explicit TcpServer(Answer answer, int backlog = 4) : answer_(std::move(answer)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopbackAddress(0);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, backlog);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Both loops poll with 20 ms timeouts, so setting stopping_ ends the thread within about one
    // poll period. The listener is closed only after the thread has been joined.
    ~TcpServer() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }

    // Serving is kept separate from construction, so a test can hold a listener that never
    // accepts, as the connect-limit test does.
    void start() {
        thread_ = std::thread([this] { run(); });
    }
    std::string name(const char* scheme = "tcp://") const {
        return scheme + std::string("127.0.0.1:") + std::to_string(port_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }
    // Drops the connection at the next request instead of answering it.
    std::atomic<bool> dropNext = false;

private:
    // Serves connections one at a time: a second client waits in the backlog until serve returns
    // for the first. Each accepted connection is counted, and reopening tests rely on that count.
    void run() {
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            ++connections_;
            serve(client);
            close(client);
        }
    }
    // Serves until the client closes or errors, the server stops, or dropNext is set.
    // exchange(false) clears the flag, so only one request is dropped: it is read, left
    // unanswered, and the connection is closed. An empty answer writes nothing, which is how
    // silence works.
    void serve(int client) {
        char buffer[256];
        while (!stopping_) {
            pollfd ready{client, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) continue;
            const ssize_t count = read(client, buffer, sizeof buffer);
            if (count <= 0 || dropNext.exchange(false)) return;
            const std::string reply = answer_(std::string(buffer, static_cast<std::size_t>(count)));
            if (!reply.empty() && write(client, reply.data(), reply.size()) < 0) return;
        }
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

// Answers every chunk with the same reply, whatever the request.
std::string okReply(const std::string&) { return "#OK\r"; }
std::string silence(const std::string&) { return {}; }

TEST(NetworkPortName, FormsAndWhatIsWrongWithThem) {
    const struct {
        const char* name;
        bool network;
        const char* host;  // nullptr: refused
        const char* port;
        const char* problem;
    } cases[] = {
        {"/dev/ttyUSB0", false, nullptr, "", "is not a network port name"},
        {"tcp://plc-cabinet.local:4001", true, "plc-cabinet.local", "4001", ""},
        {"rfc2217://192.168.1.20:2217", true, "192.168.1.20", "2217", ""},
        {"rfc2217://[fe80::1]:7000", true, "fe80::1", "7000", ""},
        {"tcp://fe80::1:7000", true, nullptr, "", "IPv6 address in brackets"},
        {"tcp://[::1]7000", true, nullptr, "", "[ADDRESS]:PORT"},
        {"tcp://host", true, nullptr, "", "needs a port number"},
        {"tcp://host:0", true, nullptr, "", "from 1 to 65535"},
        {"tcp://host:65536", true, nullptr, "", "from 1 to 65535"},
        {"tcp://:4001", true, nullptr, "", "no valid host"},
        {"tcp://a,b:4001", true, nullptr, "", "no valid host"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNetworkPortName(c.name), c.network) << c.name;
        std::string problem;
        const auto endpoint = parseNetworkPortName(c.name, problem);
        ASSERT_EQ(endpoint.has_value(), c.host != nullptr) << c.name << ": " << problem;
        if (endpoint) {
            EXPECT_EQ(endpoint->host, c.host);
            EXPECT_EQ(endpoint->port, c.port);
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
    std::string problem;
    // The protocol comes from the scheme alone.
    EXPECT_EQ(parseNetworkPortName("rfc2217://h:1", problem)->protocol, NetworkProtocol::Rfc2217);
    EXPECT_EQ(parseNetworkPortName("tcp://h:1", problem)->protocol, NetworkProtocol::RawTcp);
}

TEST(NetworkLine, ExchangesAndKeepsItsConnectionWhenReopened) {
    TcpServer server(okReply);
    server.start();
    Sio sio;
    LineSettings line = test::lineAt(server.name());
    // This 250 ms allowance is the difference checked against the local line below.
    line.netTimeoutMs = 250;
    ASSERT_EQ(sio.Open(line), 0) << sio.failureReason();
    std::string reply;
    EXPECT_EQ(sio.Transact("#HGHGPVMIRPTK\r", reply), kTransactDone);
    EXPECT_EQ(reply, "#OK\r");

    // The wait for a reply is the line's plus the network allowance.
    Sio local;
    // Both lines come from lineAt with its defaults. Only the network line has the allowance set,
    // so that allowance is the only expected difference in reply wait.
    test::PtyPeer peer;
    ASSERT_EQ(local.Open(test::lineAt(peer.devicePath())), 0);
    EXPECT_EQ(sio.responseTimeout(), local.responseTimeout() + 250);

    // A new rate on the same server: the connection stays (the server may not have
    // let go of the old one when a new one comes).
    line.baudRate = 19200;
    // A changed rate keeps the connection, so the count stays at 1. Close followed by Reopen makes
    // a new connection, so the count becomes 2.
    EXPECT_EQ(sio.Reopen(line), 0);
    EXPECT_EQ(sio.Transact("#HGHGPVMIRPTK\r", reply), kTransactDone);
    EXPECT_EQ(server.connections(), 1);
    sio.Close();
    EXPECT_EQ(sio.Reopen(line), 0);
    EXPECT_EQ(sio.Transact("#HGHGPVMIRPTK\r", reply), kTransactDone);
    EXPECT_EQ(server.connections(), 2);
}

TEST(NetworkLine, TheRtsAdapterModeIsRefused) {
    TcpServer server(okReply);
    server.start();
    Sio sio;
    LineSettings line = test::lineAt(server.name());
    line.adapterMode = kAdapterZk7;
    // The mode is refused before any connection is attempted, so the server counts none.
    EXPECT_EQ(sio.Open(line), -1);
    EXPECT_NE(sio.failureReason().find("cannot be used on a network line"), std::string::npos);
    EXPECT_EQ(server.connections(), 0);
}

TEST(NetworkLine, StopEventEndsTheWaitForAReply) {
    TcpServer server(silence);
    server.start();
    Sio sio;
    LineSettings line = test::lineAt(server.name(), 110);  // a reply wait of seconds
    ASSERT_EQ(sio.Open(line), 0);
    // Transact runs on another thread so this thread can set the stop event during the long reply
    // wait. The two-second bound proves the stop event ended the wait, rather than its own
    // timeout.
    auto transaction = std::async(std::launch::async, [&] {
        std::string reply;
        return sio.Transact("#HGHGPVMIRPTK\r", reply);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sio.stopEvent().set();
    ASSERT_EQ(transaction.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(transaction.get(), kTransactFailed);
}

TEST(NetworkLine, AServerThatDropsTheConnectionIsNamedAndTheNextOpenReconnects) {
    TcpServer server(okReply);
    server.start();
    Sio sio;
    const LineSettings line = test::lineAt(server.name());
    ASSERT_EQ(sio.Open(line), 0);
    // The server reads the next request and closes the connection. Transact reports a disconnect,
    // closes the port, and names the host and port in the failure reason.
    server.dropNext = true;
    std::string reply;
    EXPECT_EQ(sio.Transact("#HGHGPVMIRPTK\r", reply), kTransactDisconnected);
    EXPECT_FALSE(sio.isOpen());
    EXPECT_NE(sio.failureReason().find("127.0.0.1:" + std::to_string(server.port()) + ": "), std::string::npos)
        << sio.failureReason();
    // The server loop accepts again once the dropped client has been closed, so Reopen can
    // reconnect.
    ASSERT_EQ(sio.Reopen(line), 0);
    EXPECT_EQ(sio.Transact("#HGHGPVMIRPTK\r", reply), kTransactDone);
}

TEST(NetworkLine, AConnectionNotMadeWithinTheLimitFails) {
    // A listener that never accepts, its queue full: the next connection is not let in.
    TcpServer server(silence, 0);
    std::vector<int> waiting;
    for (int i = 0; i < 2; ++i) {
        waiting.push_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        const sockaddr_in address = loopbackAddress(server.port());
        connect(waiting.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    Sio sio;
    const auto start = Clock::now();
    // Open must give up after its own connect limit, which its message gives as 3 s. The 10 s
    // check only guards against a hang.
    EXPECT_EQ(sio.Open(test::lineAt(server.name())), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));  // no hang
    EXPECT_NE(sio.failureReason().find("no connection within 3 s"), std::string::npos) << sio.failureReason();
    for (const int fd : waiting) close(fd);
}

}  // namespace
}  // namespace vantor
