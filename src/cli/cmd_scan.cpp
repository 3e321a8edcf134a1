// vantorctl scan: looks for the module when its baud rate is not known.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/module_session.h"
#include "device/network_scan.h"
#include "elements/object_with_parameters.h"
#include "params/module_baud_rates.h"

namespace vantor::cli {

// Implements scan. It opens the session and builds a one-parameter settings object whose bPS
// parameter lists the module rates, starting at the link's rate. It then makes the link take its
// settings from that parameter. NetworkScan works through the choices and prints its messages
// through the callback. On success, the rate bPS holds is printed.
extern const char kScanUsage[] =
    "usage: vantorctl scan [LINK OPTIONS]\n"
    "Runs the connection check at each baud rate a module runs at, beginning with the\n"
    "link's rate (--baud, else the saved one) and going up, then the lower rates; one line\n"
    "\"Scanning at baud rate RATE...\" per rate, then \"Connection established\" and\n"
    "\"Baud rate: RATE\" for the rate the module answered at. The status is 1 when no\n"
    "module answered. Through a serial device server only with rfc2217://: a tcp://\n"
    "server keeps its own rate, which the scan cannot change.\n";

namespace {

// The module rates from `first` upwards, then the lower ones, as a choice list.
std::string ratesFrom(std::uint32_t first) {
    // The list is rotated so that first leads. For example, if the rates were 1200, 2400, 9600 and
    // 19200, first 9600 would give "9600:19200:1200:2400". A rate not in the list leaves the order
    // unchanged.
    std::vector<int> rates(kModuleBaudRates.begin(), kModuleBaudRates.end());
    const auto start = std::find(rates.begin(), rates.end(), static_cast<int>(first));
    if (start != rates.end()) std::rotate(rates.begin(), start, rates.end());
    std::string list;
    // The rates are joined with colons, the form stored as the parameter's type below.
    for (const int rate : rates) list += (list.empty() ? "" : ":") + std::to_string(rate);
    return list;
}

}  // namespace

int runScan(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("scan", kScanUsage, args, scanner, session, words, false)) return status;
    if (!session.open()) return 1;

    // The scan sets the rate it tries in "bPS"; the link opens the port with it.
    ObjectWithParameters settings;
    // A reference is kept before ownership moves into settings. The parameter stays at the same
    // address, and settings lives until runScan returns.
    auto owned = std::make_unique<Parameter>("bPS");
    owned->type = ratesFrom(session.line().baudRate);
    // The parameter starts at the link's own rate, which is also the first choice in the list.
    owned->valueText = std::to_string(session.line().baudRate);
    Parameter& rate = *owned;
    settings.appendParameter(std::move(owned));
    Device& device = session.device();
    device.link().linkSettingsSource = [&session, &rate] {
        LineSettings line = session.line();
        // Each call copies the session's line and swaps in the rate the parameter holds at that
        // moment.
        line.baudRate = static_cast<std::uint32_t>(std::stoul(rate.valueText));
        return line;
    };

    // Errors go to stderr and the other messages to stdout. Each is flushed at once, so the
    // per-rate lines appear while the scan is still waiting.
    NetworkScan scan(device, settings, [](const std::string& text, bool error) {
        std::fprintf(error ? stderr : stdout, "%s\n", text.c_str());
        std::fflush(error ? stderr : stdout);
    });
    if (!scan.Scan()) return 1;
    std::printf("Baud rate: %s\n", rate.valueText.c_str());
    return 0;
}

}  // namespace vantor::cli
