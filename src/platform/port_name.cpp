/*
 * Sorts out and splits network port names. The scheme prefix chooses the protocol, then the rest
 * is split into host and port, with the bracketed IPv6 form tried first. Each part is checked
 * before an endpoint is returned, and every rejection puts its reason in problem.
 */
#include "platform/port_name.h"

#include <algorithm>
#include <cctype>

namespace vantor {

namespace {

constexpr std::string_view kTcpScheme = "tcp://";
constexpr std::string_view kRfc2217Scheme = "rfc2217://";

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isPortNumber(std::string_view text) {
    // Allowing at most five digits keeps stoi within int range before the 1..65535 check: "99999"
    // passes the size test and is refused by the range.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int number = std::stoi(std::string(text));
    return number >= 1 && number <= 65535;
}

}  // namespace

bool isNetworkPortName(std::string_view name) {
    return startsWith(name, kTcpScheme) || startsWith(name, kRfc2217Scheme);
}

bool isRawTcpPortName(std::string_view name) { return startsWith(name, kTcpScheme); }

std::optional<NetworkEndpoint> parseNetworkPortName(std::string_view name, std::string& problem) {
    NetworkEndpoint endpoint;
    std::string_view rest;
    if (startsWith(name, kTcpScheme)) {
        rest = name.substr(kTcpScheme.size());
    } else if (startsWith(name, kRfc2217Scheme)) {
        endpoint.protocol = NetworkProtocol::Rfc2217;
        rest = name.substr(kRfc2217Scheme.size());
    } else {
        problem = "is not a network port name (tcp://HOST:PORT or rfc2217://HOST:PORT)";
        return std::nullopt;
    }
    std::string_view host, port;
    if (startsWith(rest, "[")) {  // [IPv6]:PORT
        const auto close = rest.find(']');
        // For "[::1]:502", close is 4 and the character after it must be ':', so host becomes
        // "::1" and port "502".
        if (close == std::string_view::npos || rest.substr(close + 1, 1) != ":") {
            problem = "needs an IPv6 address as [ADDRESS]:PORT";
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        port = rest.substr(close + 2);
    } else {
        // The last colon splits, so "host:10:502" leaves "host:10" as the host, which is then
        // refused as an unbracketed IPv6 address.
        const auto colon = rest.rfind(':');
        if (colon == std::string_view::npos) {
            problem = "needs a port number after the host (HOST:PORT)";
            return std::nullopt;
        }
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) {
            problem = "needs an IPv6 address in brackets ([ADDRESS]:PORT)";
            return std::nullopt;
        }
    }
    // The name goes to the resolver as it stands: nothing in it may act as a separator.
    const bool hostSafe = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
    });
    if (!hostSafe) {
        problem = "has no valid host name or address";
        return std::nullopt;
    }
    if (!isPortNumber(port)) {
        problem = "needs a TCP port number from 1 to 65535";
        return std::nullopt;
    }
    endpoint.host = std::string(host);
    endpoint.port = std::string(port);
    return endpoint;
}

}  // namespace vantor
