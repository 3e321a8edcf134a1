/*
 * Asks each address of a range for its "dev" parameter with a single timeout attempt. It
 * identifies a module that answers and hands each one found to a callback as soon as it is found.
 * The session's address is left at the last address probed, so the callback can go on talking to
 * that module.
 */
#include "cli/line_probe.h"

#include "cli/progress_line.h"
#include "description/catalogue.h"

namespace vantor::cli {

void AddressRange::addTo(cmdline::Scanner& scanner) {
    scanner.number("--from", 0, 2047, [this](int address) { from = address; });
    scanner.number("--to", 0, 2047, [this](int address) { to = address; });
}

std::string AddressRange::finish(int addressLength) {
    const int highest = addressLength == 11 ? 2047 : 255;
    if (to < 0) to = 255;
    if (from <= to && to <= highest) return {};
    return "--from and --to give addresses " + std::to_string(from) + " .. " + std::to_string(to) + " outside 0 .. " +
           std::to_string(highest);
}

std::string FoundModule::modelText() const {
    return model == kNoModel ? "unknown (" + name + ")" : modelDisplayName(model);
}

std::optional<FoundModule> probeAddress(ModuleSession& session, int address) {
    // The address stays set after the call, so the caller can go on talking to the module found.
    session.setAddress(address);
    DeviceIO& frames = session.link().frames();
    Parameter dev("dev");
    dev.type = "string";
    // One attempt, because most addresses are silent. The default is restored right after the
    // exchange, so identification and later work get the usual retries.
    frames.timeoutAttempts = 1;
    const int probed = session.link().ExchangeParameter(1, &dev);
    frames.timeoutAttempts = kDefaultTimeoutAttempts;
    if (probed != 0) return std::nullopt;

    Device& device = session.device();
    // Both reset so that the model of a module probed earlier cannot steer this identification.
    device.catalogueFixed = false;
    device.session().setModel(kNoModel);
    FoundModule found;
    found.address = address;
    found.name = dev.valueText;
    // The model is taken only when identification recognised it; otherwise it stays kNoModel and
    // modelText shows the name from "dev".
    if (device.IdentifyDevice(false) & kIdentifyRecognised) found.model = device.session().model();
    // A negative major means the firmware was not read, so "?" is shown.
    found.firmware = device.firmware.major < 0
                         ? std::string("?")
                         : std::to_string(device.firmware.major) + "." + std::to_string(device.firmware.minor);
    return found;
}

void probeLine(ModuleSession& session, int from, int to, const std::function<void(const FoundModule&)>& onFound) {
    ProgressLine progress;
    for (int address = from; address <= to && !ProgressLine::interrupted(); ++address) {
        // Progress counts from 1: for 10 .. 14, address 12 shows as 3 of 5. The loop stops before
        // the next address once Ctrl+C or SIGTERM came.
        progress.show(address - from + 1, to - from + 1, "address " + std::to_string(address));
        if (const std::optional<FoundModule> found = probeAddress(session, address)) onFound(*found);
    }
}

}  // namespace vantor::cli
