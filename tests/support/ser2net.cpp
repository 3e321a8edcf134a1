/*
 * Starts ser2net on a serial device with a generated YAML configuration that offers it on two free
 * loopback ports, one speaking RFC 2217 and one raw TCP. The constructor then waits up to five
 * seconds for both ports to accept connections. Setup failures are stored in problem_ rather than
 * thrown, and the destructor kills the server and removes the configuration and pid files.
 */
#include "support/ser2net.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#include "support/loopback.h"
#include "support/temporary_folder.h"

namespace vantor::test {
namespace {

constexpr const char* kServer = "/usr/sbin/ser2net";

// Each probe opens a connection and closes it straight away; success means the port is listening.
bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

Ser2net::Ser2net(const std::string& device, const std::string& rawLine)
    : config_(temporaryPath("ser2net") + ".yaml"),
      pidFile_(temporaryPath("ser2net.pid")),
      rfc2217Port_(freeLoopbackPort()),
      tcpPort_(freeLoopbackPort()) {
    // Without the server installed, only the problem is recorded and no process is started.
    if (!std::filesystem::exists(kServer)) {
        problem_ = std::string(kServer) + " is not installed (bash .ci/setup installs it)";
        return;
    }
    // As the README configures it: replies passed on at once.
    std::ofstream config(config_);
    // One connection per accepter, each under its own anchor name, both reaching the same device
    // with the line settings in rawLine.
    for (const auto& [name, accepter, port] : {std::tuple{"rfc2217", "telnet(rfc2217),tcp(nodelay)", rfc2217Port_},
                                               std::tuple{"raw", "tcp(nodelay)", tcpPort_}})
        config << "connection: &" << name << "\n  accepter: " << accepter << ",127.0.0.1," << port
               << "\n  connector: serialdev," << device << "," << rawLine
               << ",local\n  options:\n    chardelay: false\n";
    config.close();
    // The pid file and configuration are passed by their temporary paths, which the destructor
    // removes.
    server_ = std::make_unique<BackgroundProgram>(kServer,
                                                  std::vector<std::string>{"-n", "-u", "-P", pidFile_, "-c", config_});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Both ports must accept, checked every 20 ms until the deadline, before the server counts as
    // ready.
    while (!(accepts(rfc2217Port_) && accepts(tcpPort_))) {
        if (std::chrono::steady_clock::now() > deadline) {
            problem_ =
                "ser2net does not listen on ports " + std::to_string(rfc2217Port_) + " and " + std::to_string(tcpPort_);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Ser2net::~Ser2net() {
    kill();
    std::filesystem::remove(config_);
    std::filesystem::remove(pidFile_);
}

void Ser2net::kill() {
    // SIGKILL rather than the default SIGTERM, so the server ends at once.
    if (server_) server_->stop(SIGKILL);
}

}  // namespace vantor::test
