/*
 * Implements ports: lists the serial adapters the platform finds and asks each one whether it
 * offers RS-485 mode. It then prints one tab-separated line per adapter.
 */
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "platform/serial_adapter.h"

namespace vantor::cli {

extern const char kPortsUsage[] =
    "usage: vantorctl ports\n"
    "Prints the serial ports present, one per line: the device path<TAB>the name the\n"
    "adapter gives itself<TAB>what the system knows of it: driver, USB vendor:product,\n"
    "serial number, whether the driver offers RS-485 mode (each port is opened briefly\n"
    "to ask), and a USB chip's latency timer, which the programs lower to 1 ms while\n"
    "they use the port where they are allowed to. Unknown fields are empty.\n";

int runPorts(const Arguments& args) {
    // ports takes no arguments or options at all.
    if (!args.empty()) return usageError("ports", "unexpected argument '" + args.front() + "'", kPortsUsage);
    for (SerialAdapter& adapter : ListSerialAdapters()) {
        // The RS-485 answer is filled in just before the adapter's line is printed, so details()
        // can include it.
        adapter.rs485 = OffersRs485(adapter.path);
        std::printf("%s\t%s\t%s\n", adapter.path.c_str(), adapter.description.c_str(), adapter.details().c_str());
    }
    return 0;
}

}  // namespace vantor::cli
