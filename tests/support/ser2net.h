#pragma once
// A real ser2net, the serial device server of Debian, started by a test in front of a
// pseudo-terminal: one RFC 2217 port and one raw TCP port on free loopback ports.

#include <memory>
#include <string>

#include "support/loopback.h"
#include "support/run_program.h"

namespace vantor::test {

class Ser2net {
public:
    // Serves `device` at the line settings `rawLine` ("9600n81") on the raw port; the
    // RFC 2217 port starts at them until the client sets its own. Check running().
    explicit Ser2net(const std::string& device, const std::string& rawLine = "9600n81");
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    // Both ports accept connections; empty, or what went wrong.
    const std::string& problem() const { return problem_; }
    std::string rfc2217Name() const { return "rfc2217://127.0.0.1:" + std::to_string(rfc2217Port_); }
    std::string tcpName() const { return "tcp://127.0.0.1:" + std::to_string(tcpPort_); }
    // Ends the server at once, as a crash or a restart does.
    void kill();

private:
    std::string config_;
    std::string pidFile_;
    int rfc2217Port_ = 0;
    int tcpPort_ = 0;
    std::unique_ptr<BackgroundProgram> server_;
    std::string problem_;
};

}  // namespace vantor::test
