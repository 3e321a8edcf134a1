#pragma once
// The module's line on the network, in either direction. Listening, the bridge is the
// serial device server in front of the module: one TCP client at a time, whose bytes go
// to the module's pseudo-terminal and back. "tcp" passes the bytes as they are, at the
// line's settings of the start; "rfc2217" is Telnet with the COM Port Control option:
// the rate and character format the client asks for are set on the line, so a client
// at another rate is not heard, as on a real line. Connecting, the module is wired to
// the port of a server elsewhere; over RFC 2217 the server's port takes the module's
// settings, at once and after every change.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/port_channel.h"
#include "platform/port_name.h"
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
    // Reaches the server at `endpoint` within 3 s, as a module wired to its port; `onLost` is called
    // on the bridge's thread when the server ends the connection. Throws
    // std::runtime_error with the reason.
    NetworkBridge(const NetworkEndpoint& endpoint, const std::string& linePath, const LineSettings& line,
                  std::function<void()> onLost);
    ~NetworkBridge();
    NetworkBridge(const NetworkBridge&) = delete;
    NetworkBridge& operator=(const NetworkBridge&) = delete;

    // The port name clients connect to, "rfc2217://127.0.0.1:PORT" or "tcp://...".
    const std::string& address() const { return address_; }
    // Why the connection to a server ended: "HOST:PORT: reason"; empty while it holds.
    std::string failure() const;

private:
    struct Server;
    StopEvent stop_;  // before the server, whose loop watches it
    std::unique_ptr<Server> server_;
    std::string address_;
    std::thread thread_;  // runs the server's loop until stop_ is set
};

}  // namespace vantor::sim
