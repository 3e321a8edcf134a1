#pragma once
// The three forms a port is named in: a device path, "tcp://HOST:PORT" (a raw TCP
// connection to a serial device server, whose own line settings apply) and
// "rfc2217://HOST:PORT" (Telnet with the COM Port Control option: the line settings
// are sent to the server). HOST is a name, an IPv4 address or a bracketed IPv6 address.

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

enum class NetworkProtocol { RawTcp, Rfc2217 };

struct NetworkEndpoint {
    NetworkProtocol protocol = NetworkProtocol::RawTcp;
    std::string host;  // without the brackets of an IPv6 address
    std::string port;  // decimal, 1..65535
};

// Whether the name is meant for the network ("tcp://" or "rfc2217://"), well formed or not.
bool isNetworkPortName(std::string_view name);
// Whether the name is a raw TCP connection, whose line settings the server keeps.
bool isRawTcpPortName(std::string_view name);

// The endpoint a network port name names; nullopt with `problem` saying what is wrong
// with it (also for a name that is not a network one).
std::optional<NetworkEndpoint> parseNetworkPortName(std::string_view name, std::string& problem);

}  // namespace vantor
