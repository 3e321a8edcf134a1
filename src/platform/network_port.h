#pragma once
// A line reached through a serial device server: "tcp://HOST:PORT" is a raw TCP
// connection (the server's own line settings apply), "rfc2217://HOST:PORT" is Telnet
// with the COM Port Control option, which sends the line's format and purge requests to
// the server. The protocol work is the gensio library's; its event loop is this port's
// own and runs only inside the port's waits, on the calling thread, so the waits obey
// the stop event as a serial port's do.

#include <memory>

#include "platform/port_channel.h"

namespace vantor {

class NetworkPort : public PortChannel {
public:
    // How long a connection may take to be made, name resolution aside.
    static constexpr std::chrono::seconds kConnectLimit{3};

    NetworkPort();
    ~NetworkPort() override;
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    // Connects within kConnectLimit; false with failureReason naming the host, the port
    // and the system's reason.
    bool open(const std::string& name, const StopEvent& stop) override;
    void close() override;
    bool isOpen() const override;
    // Connected, and the server has not closed the connection.
    bool stateReadable() const override;
    // Sent to an RFC 2217 server, which must confirm every value; a raw TCP server keeps
    // its own, so nothing is sent.
    bool applyFormat(const LineFormat& format) override;
    bool setRts(bool) override { return false; }
    bool setKernelRs485(bool) override { return false; }
    // Drops what has arrived; an RFC 2217 server is asked to purge its buffers too.
    bool purge(bool input, bool output) override;
    // Drops what has arrived, here only: asking the server on every request would cost
    // each exchange a message of the server's more, which its side may hold back until
    // our acknowledgement comes.
    void dropStale() override;
    void drain() override {}
    // The stop event these watch is the one given to open.
    WaitResult write(std::string_view bytes, Clock::time_point deadline, const StopEvent& stop) override;
    WaitResult waitReadable(Clock::time_point deadline, const StopEvent& stop) override;
    WaitResult readQueued(std::string& data, bool& lineError) override;
    bool remote() const override { return true; }
    std::string failureReason() const override;

private:
    struct Connection;
    // Disconnected, with the reason the connection ended.
    WaitResult lost();

    std::unique_ptr<Connection> connection_;
    std::string failure_;
};

}  // namespace vantor
