/*
 * Finds the module on the line. Connect checks the current settings once. Scan sets the settings'
 * rate parameter to each offered rate in turn until a connection check succeeds. Progress and
 * failure texts go to the status callback, whose second argument marks an error. Both methods
 * check the link's cancelled flag, so a cancelled attempt ends without the error message. The
 * offered rates come from the rate parameter's own choice list when its type holds one, otherwise
 * from the module's baud rate list.
 */
#include "device/network_scan.h"

#include "device/device.h"
#include "elements/object_with_parameters.h"
#include "params/module_baud_rates.h"
#include "platform/port_name.h"
#include "text/texts.h"

namespace vantor {

namespace {

constexpr const char* kRateName = "bps";

// The elements of a choice list up to the first empty one.
std::vector<std::string> choices(const std::string& list) {
    // Splits on ':' and stops at the first empty element. For example, "a::b" yields only "a",
    // "a:b:" yields "a" and "b", an empty list yields nothing, and a list without ':' yields the
    // whole string.
    std::vector<std::string> result;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = list.find(':', begin);
        std::string element = list.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (element.empty()) break;
        result.push_back(std::move(element));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return result;
}

}  // namespace

NetworkScan::NetworkScan(Device& device, ObjectWithParameters& settings, StatusSink status)
    : device_(device), settings_(settings), status_(std::move(status)) {}

std::vector<std::string> NetworkScan::offeredRates() const {
    const Parameter* rate = settings_.FindParameter(kRateName);
    // A type containing ':' is taken as a choice list; a type without one falls back to the
    // module's list.
    if (rate && rate->type.find(':') != std::string::npos) return choices(rate->type);
    return choices(moduleBaudRateList(":"));
}

bool NetworkScan::Connect() {
    status_(Text("IDS_STRING203"), false);
    bool portFailed = false;
    if (device_.CheckConnection(portFailed)) {
        status_(Text("IDS_STRING207"), false);
        return true;
    }
    // A cancelled check ends without the error message.
    if (!device_.link().cancelled()) status_(Text("IDS_STRING262"), true);
    return false;
}

bool NetworkScan::Scan() {
    Parameter* rate = settings_.FindParameter(kRateName);
    if (!rate) {
        if (!device_.link().cancelled()) status_(Text("IDS_STRING262"), true);
        return false;
    }
    // A raw TCP server runs its line at its own rate, whatever the scan asks for.
    const ParameterLink& link = device_.link();
    // The line settings come from linkSettingsSource when it is set, otherwise from the session.
    const LineSettings line = link.linkSettingsSource ? link.linkSettingsSource() : link.session().lineSettings();
    if (isRawTcpPortName(line.portPath)) {
        status_(Text("IDS_SCAN_RAW_TCP"), true);
        return false;
    }
    // If no candidate connects, the rate in force before the scan is restored, so a failed scan
    // leaves the settings unchanged.
    const std::string before = rate->valueText;
    if (!device_.link().cancelled()) {
        for (const std::string& candidate : offeredRates()) {
            rate->SetValueText(candidate);
            status_(FormatText(Text("IDS_STRING264"), candidate), false);
            bool portFailed = false;
            if (device_.CheckConnection(portFailed)) {
                status_(Text("IDS_STRING207"), false);
                return true;
            }
            // A port failure or a cancel ends the loop without trying the remaining rates.
            if (portFailed || device_.link().cancelled()) break;
        }
    }
    rate->SetValueText(before);
    if (!device_.link().cancelled()) status_(Text("IDS_STRING262"), true);
    return false;
}

}  // namespace vantor
