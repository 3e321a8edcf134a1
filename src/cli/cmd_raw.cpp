/*
 * Implements raw: sends one request frame to one module over a line described only by the options,
 * with no model or description tree involved. parse fills LineSettings from the line options and
 * RequestArguments from the request options. runRaw then opens the line, sets the address on
 * DeviceIO and exchanges a single frame for the hash of NAME. It closes the line and prints the
 * reply's bytes as hex. A signal sets the session's stop event.
 */
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/end_on_signal.h"
#include "cli/request_arguments.h"
#include "link/device_io.h"
#include "params/module_baud_rates.h"
#include "protocol/name_hash.h"
#include "text/texts.h"

namespace vantor::cli {

extern const char kRawUsage[] =
    "usage: vantorctl raw --port NAME [--baud N] [--parity none|even|odd] [--data-bits N]\n"
    "                     [--stop-bits N] [--addr N] [--alen 8|11] [--adapter auto|rts]\n"
    "                     [--net-timeout MS]\n"
    "                     [--read | --data HEX] [--index I] NAME\n"
    "Sends one request for parameter NAME (or for a hash written as 0x and 1 to 4 hex\n"
    "digits) to the module and prints the reply's data bytes as upper-case hex, an\n"
    "empty line when it has none.\n"
    "A failure prints its text on stderr and ends with status 1.\n"
    "  --port NAME      serial device (COMn means /dev/ttyS(n-1)), rfc2217://HOST:PORT\n"
    "                   or tcp://HOST:PORT (a serial device server; tcp:// keeps the\n"
    "                   server's line settings); --net-timeout MS is added to the\n"
    "                   wait for the reply on a network line (default 300)\n"
    "  --baud N         line speed, one a module runs at (default 9600);\n"
    "                   --parity (default none), --data-bits 5..8 (default 8),\n"
    "                   --stop-bits 1|2 (default 1)\n"
    "  --addr N         module address (default 16); --alen 8|11 (default 8)\n"
    "  --adapter MODE   auto: the adapter switches direction itself (default);\n"
    "                   rts: the program drives RTS while it sends\n"
    "  --read           read request (the default); --data HEX writes these bytes\n"
    "  --index I        append the data index I (0..65535), high byte first\n";

namespace {

// The hash itself when NAME is 0x and one to four hex digits, else the hash of NAME.
std::uint16_t hashOf(const std::string& name) {
    const std::string_view text = name;
    // A literal hash needs "0x" plus one to four digits, so the length is 3 to 6. For example,
    // "0x1A2B" gives 0x1A2B. "0x12345", or text that fails to parse as hex, is hashed as a name
    // instead.
    if (text.size() > 2 && text.size() <= 6 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        if (const auto hash = cmdline::parseWhole<std::uint16_t>(text.substr(2), 0, 0xFFFF, 16)) return *hash;
    return hash_name(name);
}

// Fills `request` and `line`; an empty text, else what is wrong.
std::string parse(const Arguments& args, RequestArguments& request, LineSettings& line) {
    // Each option's callback writes straight into line or request. A non-empty string it returns
    // is the error that scan reports.
    cmdline::Scanner options;
    request.addTo(options);
    options.value("--port", [&](const std::string& value) {
        line.portPath = value;
        return std::string();
    });
    options.value("--baud", [&](const std::string& value) {
        // The value is parsed up to the highest module rate and then checked against the rate
        // list. For example, 9600 passes, while 9601 is refused with the list of supported rates.
        const auto rate = cmdline::parseWhole<std::uint32_t>(value, 0, kModuleBaudRates.back());
        if (!rate || !isModuleBaudRate(*rate))
            return "baud rate " + value + " is not supported (" + moduleBaudRateList(", ") + ")";
        line.baudRate = *rate;
        return std::string();
    });
    options.number("--data-bits", 5u, 8u, [&](std::uint32_t bits) { line.dataBits = bits; });
    options.number("--net-timeout", 0u, kMaxNetTimeoutMs, [&](std::uint32_t ms) { line.netTimeoutMs = ms; });
    options.number("--stop-bits", 1u, 2u, [&](std::uint32_t bits) { line.stopBits = bits; });
    options.value("--parity", [&](const std::string& value) {
        // The word is mapped to the line's parity code. An unknown word leaves parityCode
        // untouched and is refused.
        static const std::map<std::string, std::uint32_t> kCodes = {{"none", 3}, {"even", 1}, {"odd", 4}};
        const auto code = kCodes.find(value);
        if (code != kCodes.end()) line.parityCode = code->second;
        return code != kCodes.end() ? std::string() : "--parity takes none, even or odd";
    });
    options.value("--adapter", [&](const std::string& value) {
        // Only the two words are valid; anything else is refused without changing adapterMode.
        const bool good = value == "auto" || value == "rts";
        if (good) line.adapterMode = value == "rts" ? kAdapterZk7 : kAdapterAuto;
        return good ? std::string() : "--adapter takes auto or rts";
    });
    std::vector<std::string> words;
    std::string error = options.scan(args, words);
    // The request options are finished after the scan, using the leftover words, and the port
    // check comes last. The first error found is the one reported.
    if (error.empty()) error = request.finish(words);
    if (error.empty() && line.portPath.empty()) error = "--port is required";
    return error;
}

}  // namespace

int runRaw(const Arguments& args) {
    LinkSession session;
    DeviceIO link(session);
    LineSettings line;
    // The default port path is cleared so that parse can tell when --port was never given.
    line.portPath.clear();
    RequestArguments request;
    if (const std::string error = parse(args, request, line); !error.empty())
        return usageError("raw", error, kRawUsage);
    // This is installed before the line opens, so a signal during the exchange sets the session's
    // stop event.
    const EndOnSignal endOnSignal(session.outcome(), [&session] { session.stopEvent().set(); });
    session.setLineSettings(line);
    if (session.line().Open(line) != 0) {
        // The text names the port and is followed by the line's own reason, when it has one.
        std::string text = FormatText(Text("IDS_STRING164"), line.portPath);
        if (const std::string reason = session.line().failureReason(); !reason.empty()) text += "\n" + reason;
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    // The address and address length come from the request options.
    link.baseAddress = request.address;
    link.addressLength = request.addressLength;

    const std::vector<std::uint8_t> data = request.payload();
    std::vector<std::uint8_t> reply;
    std::string errorText;
    // The first argument picks the request kind: 0 when --data gave bytes to write, 1 for a read.
    // data is what request.payload() built.
    const bool ok = link.ExchangeFrame(request.data ? 0 : 1, hashOf(request.name), data, reply, errorText);
    // The line is closed before the result is examined, so it is closed on both outcomes.
    session.line().Close();
    if (!ok) {
        std::fprintf(stderr, "%s\n", errorText.c_str());
        return 1;
    }
    // Each byte prints as two upper-case hex digits with no separator. For example, bytes 0x0A and
    // 0xFF print as 0AFF, and a reply with no data prints an empty line.
    for (auto byte : reply) std::printf("%02X", byte);
    std::printf("\n");
    return 0;
}

}  // namespace vantor::cli
