// The programs on a line reached through a serial device server: a real ser2net in
// front of vantor-sim's pseudo-terminal, over RFC 2217 and raw TCP, vantor-sim serving
// the network itself, and vantor-sim wired to a server's port.

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/sim_session.h"
#include "platform/settings_store.h"
#include "support/ser2net.h"
#include "support/temporary_config_home.h"

namespace vantor {
namespace {

using test::ProgramRun;
using test::runProgram;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A KQ-16 on a pseudo-terminal with ser2net in front of it.
class NetworkLines : public test::SimSession {
protected:
    explicit NetworkLines(const std::vector<std::string>& simArgs = {})
        : SimSession("KQ-16", simArgs), server_(port_), file_(test::temporaryPath("network.vantor")) {}
    ~NetworkLines() override { std::filesystem::remove(file_); }
    void SetUp() override { ASSERT_EQ(server_.problem(), ""); }

    static ProgramRun ctlAt(const std::string& port, const std::string& command, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {command, "--port", port});
        return runProgram("vantorctl", args);
    }

    test::Ser2net server_;
    const std::string file_;
};

TEST_F(NetworkLines, Rfc2217IdentifiesReadsSavesAndLoadsAsTheLocalPortDoes) {
    const std::string remote = server_.rfc2217Name();
    ProgramRun run = ctlAt(remote, "identify");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Device  kq-15\nFirmware  1.0\nModel: KQ-16 (14)\n");

    run = ctlAt(remote, "read");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ctl("read").out);

    run = ctlAt(remote, "save", {file_});
    ASSERT_EQ(run.status, 0) << run.err;
    run = ctlAt(remote, "load", {file_});
    EXPECT_EQ(run.status, 0) << run.err;
    run = ctl("compare", {file_});
    EXPECT_EQ(run.out, "No difference found\n") << run.err;
}

TEST_F(NetworkLines, RawTcpAtTheModulesRateReadsAndWrites) {
    const std::string remote = server_.tcpName();
    ProgramRun run = ctlAt(remote, "identify");
    EXPECT_EQ(run.status, 0) << run.err;
    run = ctlAt(remote, "read");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ctl("read").out);

    run = ctlAt(remote, "set", {"Rs.dL", "25"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ctl("get", {"Rs.dL"}).out, "Rs.dL\t25\n");
}

// Whatever fails names the server and the system's reason, and ends with status 1.
TEST_F(NetworkLines, AServerThatCannotBeReachedIsNamedWithTheReason) {
    const int nobody = test::freeLoopbackPort();
    const std::string nobodyName = "127.0.0.1:" + std::to_string(nobody);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"identify", "--port", "tcp://" + nobodyName}, nobodyName + ": Connection refused"},
        {{"identify", "--port", "rfc2217://" + nobodyName}, nobodyName + ": Connection refused"},
        {{"identify", "--port", "rfc2217://no-such-host.invalid:4000"}, "no-such-host.invalid:4000: "},
        {{"identify", "--port", "tcp://127.0.0.1"}, "needs a port number after the host"},
        {{"identify", "--port", server_.rfc2217Name(), "--adapter", "rts"}, "a network line has none"},
        {{"scan", "--port", server_.tcpName()}, "cannot change the baud rate of a tcp:// server"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram("vantorctl", c.args);
        EXPECT_EQ(run.status, 1) << c.args[2];
        EXPECT_TRUE(contains(run.err, c.says)) << run.err;
    }
}

TEST_F(NetworkLines, TheNextCommandReconnectsAfterTheServerCameBack) {
    ASSERT_EQ(ctlAt(server_.rfc2217Name(), "identify").status, 0);
    const std::string name = server_.rfc2217Name();
    server_.kill();
    ProgramRun run = ctlAt(name, "identify");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "Connection refused")) << run.err;
}

// A module on a timed line: a whole read takes seconds, time enough to pull the plug.
class NetworkLinesTimed : public NetworkLines {
protected:
    NetworkLinesTimed() : NetworkLines({"--wire-time"}) {}
};

TEST_F(NetworkLinesTimed, AServerKilledMidReadEndsTheReadWithTheReason) {
    const std::string remote = server_.rfc2217Name();
    auto read = std::async(std::launch::async, [&] { return ctlAt(remote, "read"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server_.kill();
    // No hang: the read ends well within the test's own limit.
    ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const ProgramRun run = read.get();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.out, "was closed or disconnected (" + remote.substr(10) + ": ")) << run.out;
}

// The module at 19200 baud; the link starts at 9600.
class NetworkScan : public NetworkLines {
protected:
    NetworkScan() : NetworkLines({"--baud", "19200"}) {}
};

TEST_F(NetworkScan, TheScanChangesTheServersRateUntilTheModuleAnswers) {
    // Loopback needs no allowance for a round trip: the scan's many time-outs stay short.
    const ProgramRun run = ctlAt(server_.rfc2217Name(), "scan", {"--baud", "9600", "--net-timeout", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "Scanning at baud rate 9600...\n")) << run.out;
    EXPECT_TRUE(run.out.ends_with("Connection established\nBaud rate: 19200\n")) << run.out;
    // The line really ran at 9600 first: the module heard requests it could not read.
    const std::vector<std::string> lines = loggedLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return contains(line, "(client 9600 none 8/1"); }));
}

// The desktop program's read job with the saved port on the server.
class NetworkDesktopJob : public NetworkLines {
protected:
    NetworkDesktopJob() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        OpenSettings(SettingsScope::PerUser)->writeString("port_path", server_.rfc2217Name());
    }
    test::TemporaryConfigHome home_;
};

TEST_F(NetworkDesktopJob, ReadAndCloseSavesTheModuleReadThroughTheServer) {
    const ProgramRun run = runProgram("vantor", {"/read/close", file_});
    ASSERT_EQ(run.status, 0) << run.err;
    const ProgramRun compared = ctl("compare", {file_});
    EXPECT_EQ(compared.out, "No difference found\n") << compared.err;
}

// vantor-sim serves the network itself, in both forms.
TEST(SimListen, ServesVantorctlOverTcpAndRfc2217) {
    for (const char* kind : {"tcp:0", "rfc2217:0"}) {
        test::BackgroundProgram sim("vantor-sim", {"--model", "KQ-16", "--listen", kind});
        const std::string name = sim.readLine();
        ASSERT_TRUE(name.starts_with(std::string(kind).substr(0, 3))) << name;
        const ProgramRun run = runProgram("vantorctl", {"identify", "--port", name});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Device  kq-15\nFirmware  1.0\nModel: KQ-16 (14)\n");
    }
}

TEST(SimListen, TheScanFindsTheRateOverRfc2217) {
    test::BackgroundProgram sim("vantor-sim", {"--model", "KQ-16", "--baud", "19200", "--listen", "rfc2217:0"});
    const ProgramRun run =
        runProgram("vantorctl", {"scan", "--port", sim.readLine(), "--baud", "9600", "--net-timeout", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("Baud rate: 19200\n")) << run.out;
}

// The identification request to address 16 and the KQ-16's answer.
constexpr const char* kAddressRequest = "#HGHGPVMIRPTK\r";
constexpr const char* kAddressReply = "#HGGIPVMIGGHGNKVO\r";

// A serial port of the test's own: ser2net serves the far end, the test is the
// configurator on the near one.
class ServedPort {
public:
    ServedPort() {
        char name[64] = {};
        if (openpty(&near_, &far_, name, nullptr, nullptr) != 0) return;
        termios raw{};
        tcgetattr(far_, &raw);
        cfmakeraw(&raw);
        tcsetattr(far_, TCSANOW, &raw);
        server_ = std::make_unique<test::Ser2net>(name);
    }
    ~ServedPort() {
        server_.reset();
        ::close(near_);
        ::close(far_);
    }
    ServedPort(const ServedPort&) = delete;
    ServedPort& operator=(const ServedPort&) = delete;

    // Empty when the server runs, else what went wrong.
    std::string problem() const { return server_ ? server_->problem() : "no pseudo-terminal"; }
    test::Ser2net& server() { return *server_; }

    speed_t speed() const {
        termios now{};
        tcgetattr(far_, &now);
        return cfgetospeed(&now);
    }
    // Waits until the port runs at `wanted`, five seconds at most.
    speed_t speedOnceAt(speed_t wanted) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (speed() != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return speed();
    }
    // vantor-sim (`args`, standard error on its output) wired to the server's port at
    // `name`, once its module answers through it; null when it never does. The server
    // may turn the first connections away: its readiness check connected to each port,
    // and it lets go of a port a while after its client left.
    std::unique_ptr<test::BackgroundProgram> wiredModule(const std::string& name, std::vector<std::string> args) {
        args.insert(args.end(), {"--device", name});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            auto sim = std::make_unique<test::BackgroundProgram>("vantor-sim", args, true);
            if (sim->readLine() == name && exchange(kAddressRequest) == kAddressReply) return sim;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }
    // The module's reply to a request, or what came within a second.
    std::string exchange(const std::string& request) const {
        if (::write(near_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return "(unsent)";
        std::string reply;
        pollfd readable{near_, POLLIN, 0};
        char buffer[64];
        while (!reply.ends_with('\r') && poll(&readable, 1, 1000) == 1) {
            const ssize_t count = ::read(near_, buffer, sizeof buffer);
            if (count <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(count));
        }
        return reply;
    }

private:
    int near_ = -1, far_ = -1;
    std::unique_ptr<test::Ser2net> server_;
};

TEST(SimDevice, AModuleWiredToAServersPortAnswersThroughIt) {
    // Over RFC 2217 the server's port takes the module's rate; raw TCP keeps the
    // server's own, which matches the module's here. A port each.
    for (const bool rfc2217 : {true, false}) {
        ServedPort port;
        ASSERT_EQ(port.problem(), "");
        const std::string name = rfc2217 ? port.server().rfc2217Name() : port.server().tcpName();
        const auto sim = port.wiredModule(name, {"--model", "KQ-16", "--baud", rfc2217 ? "19200" : "9600"});
        ASSERT_TRUE(sim) << name << ": the module never answered";
        const speed_t rate = rfc2217 ? B19200 : B9600;
        EXPECT_EQ(port.speedOnceAt(rate), rate) << name;
        EXPECT_EQ(port.exchange(kAddressRequest), kAddressReply) << name;
    }
}

TEST(SimDevice, AServerThatGoesOrCannotBeReachedEndsTheModuleWithTheReason) {
    ServedPort port;
    ASSERT_EQ(port.problem(), "");
    test::Ser2net& server = port.server();
    const auto sim = port.wiredModule(server.rfc2217Name(), {"--model", "KQ-16"});
    ASSERT_TRUE(sim) << "the module never answered";
    server.kill();
    const std::string where = server.rfc2217Name().substr(10);
    EXPECT_EQ(sim->readLine(),
              "vantor-sim: the server ended the connection (" + where + ": Remote end closed connection)");
    EXPECT_EQ(sim->stop(), 1);

    const ProgramRun refused = runProgram("vantor-sim", {"--model", "KQ-16", "--device", server.tcpName()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "vantor-sim: cannot reach " + server.tcpName().substr(6) + ": Connection refused\n");
    const ProgramRun malformed = runProgram("vantor-sim", {"--model", "KQ-16", "--device", "tcp://127.0.0.1"});
    EXPECT_EQ(malformed.status, 2);
    EXPECT_TRUE(contains(malformed.err, "--device tcp://127.0.0.1 needs a port number after the host"))
        << malformed.err;
}

}  // namespace
}  // namespace vantor
