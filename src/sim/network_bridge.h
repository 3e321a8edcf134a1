#pragma once
// The module's line on the network, as a serial device server in front of it would
// serve it: one TCP client at a time, whose bytes go to the module's pseudo-terminal
// and back. "tcp" passes the bytes as they are, at the line's settings of the start;
// "rfc2217" is Telnet with the COM Port Control option: the rate and character format
// the client asks for are set on the line, so a client at another rate is not heard,
// as on a real line.

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/port_channel.h"
#include "sim/line_settings.h"

namespace vantor::sim {

struct ListenSettings {
    bool rfc2217 = false;
    int port = 0;  // 0: one the system chooses
    std::string bind = "127.0.0.1";
};

// "tcp:PORT" or "rfc2217:PORT"; nothing, with the reason in `error`, for anything else.
std::optional<ListenSettings> parseListen(const std::string& text, std::string& error);

class NetworkBridge {
public:
    // Listens at once on the pseudo-terminal at `linePath`, set to `line` until a client
    // asks for other settings. Throws std::runtime_error with the reason.
    NetworkBridge(const ListenSettings& settings, const std::string& linePath, const LineSettings& line);
    ~NetworkBridge();
    NetworkBridge(const NetworkBridge&) = delete;
    NetworkBridge& operator=(const NetworkBridge&) = delete;

    // The port name clients connect to, "rfc2217://127.0.0.1:PORT" or "tcp://...".
    const std::string& address() const { return address_; }

private:
    struct Server;
    StopEvent stop_;  // before the server, whose loop watches it
    std::unique_ptr<Server> server_;
    std::string address_;
    std::thread thread_;  // runs the server's loop until stop_ is set
};

}  // namespace vantor::sim
