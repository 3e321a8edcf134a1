/*
 * Defines the usage text and turns the argument list into Options. parseOptions registers a
 * handler per option with a Scanner; each handler writes into one Options value and returns an
 * error text, empty on success. It then checks how the options combine and fills in derived
 * fields: one module entry for --model, the server endpoint for a network --device, and --pty for
 * --listen. parseModuleSpec splits one --module value into model, address and the module's own
 * faults. A request for help is reported through its own flag, so the caller prints the usage
 * without an error.
 */
#include "sim/options.h"

#include <climits>
#include <cstdint>
#include <limits>

#include "cmdline/scanner.h"
#include "description/catalogue.h"
#include "description/firmware_version.h"
#include "protocol/frame.h"
#include "sim/calibration_settings.h"
#include "sim/foreign_wakeup.h"
#include "sim/network_parameters.h"

namespace vantor::sim {

// Printed to stdout for help, and to stderr after the reason when the command line is wrong.
const char* const kUsage =
    "usage: vantor-sim (--model NAME|INDEX [--address N] | --module MODEL@ADDRESS[/FAULT,...]...)\n"
    "                  [--alen 8|11] [--baud N]\n"
    "                  [--parity none|even|odd] [--data-bits N] [--stop-bits N]\n"
    "                  [--firmware MAJ.MIN] (--pty [--link PATH] | --device PATH|URL)\n"
    "                  [--listen tcp|rfc2217:PORT [--bind ADDR]]\n"
    "                  [--wire-time] [--turnaround MS] [--echo] [--latency MS]\n"
    "                  [--foreign rtu|ascii|dcon]\n"
    "                  [--fault SPEC[,SPEC...]]... [--seed N] [--state FILE] [--log FILE]\n"
    "                  [--dat FILE] [--calibration ITEM[,ITEM...]]...\n"
    "Serves one virtual module of the model on a pseudo-terminal (its path is the first\n"
    "line of output) or on a serial device, until SIGTERM or SIGINT. The address and\n"
    "line settings not given come from --state, else from the model's factory values\n"
    "(address 16, 9600 baud, 8 data bits, no parity, 1 stop bit).\n"
    "  --module MODEL@ADDRESS[/FAULT,...]  one module of a line of several, repeated:\n"
    "                         each answers what is addressed to it and keeps its own\n"
    "                         state, the faults after / apply to it alone (else --fault);\n"
    "                         the frame log names the module that answered; two at one\n"
    "                         address answer together, and their replies collide\n"
    "  --device tcp://HOST:PORT      the module is wired to a port of a serial device\n"
    "  --device rfc2217://HOST:PORT  server, which it reaches within 3 s; over RFC 2217\n"
    "                                the port takes the module's line settings\n"
    "  --listen tcp:PORT      also serves the module to one TCP client at a time, as a\n"
    "                         serial device server does, at the module's line settings:\n"
    "                         clients connect to tcp://127.0.0.1:PORT, the first line of\n"
    "                         output (PORT 0 takes a free one); implies --pty\n"
    "  --listen rfc2217:PORT  the same with Telnet and the COM Port Control option: the\n"
    "                         line takes the rate and format the client sets\n"
    "  --bind ADDR            listen on ADDR instead of 127.0.0.1 (nothing listens on\n"
    "                         the network unless asked)\n"
    "  --echo                 the adapter hands every request back before the reply, as\n"
    "                         a two-wire converter without echo suppression does\n"
    "  --latency MS           the adapter passes characters on, both ways, in chunks\n"
    "                         every MS milliseconds, as a USB chip's latency timer does\n"
    "  --fault drop=P | badsum=P | badhash=P | garbage=P | nerr=P   (P from 0 to 1)\n"
    "          slow=MS | deaf-after=N\n"
    "  --calibration signal=PERCENT   the input signal the calibration sees, in % of the\n"
    "                                 range (not given: the one each job expects)\n"
    "                fail=CODE        the next job fails with the family's code\n"
    "                hang             the next job never ends\n"
    "                busy=N           reads answered busy before a job ends (2)\n"
    "                slope=X          the electrode slope a pH calibration reports\n"
    "                invalid=N        the coefficient an input module's check names invalid\n";

std::optional<ModuleSpec> parseModuleSpec(const std::string& text, std::string& error) {
    const auto at = text.find('@');
    // The slash is searched for only after the @, so a slash before it is not taken as the fault
    // separator.
    const auto slash = text.find('/', at == std::string::npos ? 0 : at);
    ModuleSpec spec;
    // Without an @ the model is set to -1, so a missing @, an unknown model and a bad address all
    // give the same message.
    spec.model = at == std::string::npos ? -1 : findModel(text.substr(0, at));
    // With no slash, slash - at - 1 is a huge length, which substr clamps to the rest of the text.
    // So MODEL@5 takes 5 as the address, and MODEL@5/drop=0.1 takes 5 and one fault.
    const auto address = at == std::string::npos
                             ? std::nullopt
                             : cmdline::parseWhole<int>(text.substr(at + 1, slash - at - 1), 0, kHighestAddress);
    if (spec.model < 0 || !address) {
        error = "--module takes MODEL@ADDRESS[/FAULT,...] with a model name or index and an address 0.." +
                std::to_string(kHighestAddress) + ", not '" + text + "'";
        return std::nullopt;
    }
    spec.address = *address;
    // Without a slash, spec.faults stays unset, and makeModule falls back to the --fault set.
    if (slash != std::string::npos) {
        spec.faults.emplace();
        for (const std::string& item : cmdline::splitList(text.substr(slash + 1)))
            if (!addFault(item, *spec.faults, error)) return std::nullopt;
    }
    return spec;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
    help = cmdline::asksForHelp(args);
    if (help) return std::nullopt;
    Options options;
    cmdline::Scanner scanner;
    // Stores the value as given. Any checks on it happen in the combination rules after the scan.
    const auto text = [&](const char* name, std::string& field) {
        scanner.value(name, [&field](const std::string& value) {
            field = value;
            return std::string();
        });
    };
    // findModel takes a name or an index; a negative result means neither matched.
    scanner.value("--model", [&](const std::string& v) {
        options.model = findModel(v);
        return options.model >= 0 ? std::string()
                                  : cmdline::rangeMessage("--model", v, 0, kModelCount - 1, "a model name or index");
    });
    // addressGiven tells an explicit address apart from the default, so a --model module without
    // --address takes its address from the state or the factory values.
    scanner.number("--address", 0, kHighestAddress, [&](int v) {
        options.settings.address = v;
        options.addressGiven = true;
    });
    // lengthGiven here, and lineGiven below, tell makeModule which settings the command line
    // fixed; the rest come from the saved state or the description.
    scanner.value("--alen", [&](const std::string& v) {
        if (v != "8" && v != "11") return std::string("--alen takes 8 or 11");
        options.settings.addressLength = v == "11" ? 11 : 8;
        options.lengthGiven = true;
        return std::string();
    });
    // A module's own limits on the line settings are checked with the whole set below.
    const auto lineNumber = [&](const char* name, int low, int high, int LineSettings::*field) {
        scanner.number(name, low, high, [&options, field](int v) {
            options.settings.line.*field = v;
            options.lineGiven = true;
        });
    };
    lineNumber("--baud", 0, INT_MAX, &LineSettings::baud);
    lineNumber("--data-bits", 5, 8, &LineSettings::dataBits);
    lineNumber("--stop-bits", 1, 2, &LineSettings::stopBits);
    scanner.value("--parity", [&](const std::string& v) {
        const auto parity = parseParity(v);
        if (!parity) return std::string("--parity takes none, even or odd");
        options.settings.line.parity = *parity;
        options.lineGiven = true;
        return std::string();
    });
    // The text is kept as given once exactFirmwareVersion accepts it.
    scanner.value("--firmware", [&](const std::string& v) {
        if (!exactFirmwareVersion(v))
            return cmdline::rangeMessage("--firmware", v, 0, INT_MAX, "MAJ.MIN, two whole numbers");
        options.firmware = v;
        return std::string();
    });
    text("--link", options.link);
    text("--device", options.device);
    // The bind address is held aside because --bind may come before --listen; it goes into listen
    // only after all options are read.
    std::string bind;
    text("--bind", bind);
    // A later --listen replaces an earlier one. A bad value leaves listen empty and returns the
    // reason.
    scanner.value("--listen", [&](const std::string& v) {
        std::string problem;
        options.listen = parseListen(v, problem);
        return problem;
    });
    // Each --module appends one entry, so the modules keep command-line order; serve() adds each
    // one's position to the seed for its faults.
    scanner.value("--module", [&](const std::string& v) {
        std::string problem;
        if (auto spec = parseModuleSpec(v, problem)) options.modules.push_back(*spec);
        return problem;
    });
    text("--state", options.stateFile);
    text("--log", options.logFile);
    text("--dat", options.descriptionFile);
    scanner.flag("--pty", [&] { options.pty = true; });
    scanner.flag("--wire-time", [&] { options.wireTime = true; });
    scanner.flag("--echo", [&] { options.echo = true; });
    scanner.number("--latency", 1, 1000, [&](int v) { options.latencyMs = v; });
    scanner.number("--turnaround", 0, 60000, [&](int v) { options.turnaroundMs = v; });
    scanner.value("--foreign", [&](const std::string& v) {
        options.foreign = parseForeignMode(v);
        return options.foreign ? std::string() : "--foreign takes rtu, ascii or dcon";
    });
    // Repeated --fault values add to one set, and the first bad item stops the scan with its
    // reason.
    scanner.value("--fault", [&](const std::string& v) {
        for (const std::string& item : cmdline::splitList(v))
            if (std::string problem; !addFault(item, options.faults, problem)) return problem;
        return std::string();
    });
    // Items are checked against a scratch value and kept as text, because makeModule applies them
    // again to each module's own calibration.
    scanner.value("--calibration", [&](const std::string& v) {
        CalibrationSettings checked;
        for (const std::string& item : cmdline::splitList(v)) {
            if (std::string problem; !addCalibrationItem(item, checked, problem)) return problem;
            options.calibrationItems.push_back(item);
        }
        return std::string();
    });
    scanner.number("--seed", std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(),
                   [&](std::uint32_t v) { options.seed = v; });

    // words collects arguments that are not options, and any one of them is an error.
    std::vector<std::string> words;
    error = scanner.scan(args, words);
    if (!error.empty()) return std::nullopt;
    // The rules run in order, and only the first broken one is reported. (model < 0) ==
    // modules.empty() holds when both --model and --module, or neither, are given.
    if (!words.empty())
        error = "unexpected argument '" + words.front() + "'";
    else if ((options.model < 0) == options.modules.empty())
        error = "give either --model or --module (repeated for a line of several modules)";
    else if (!options.modules.empty() && (options.addressGiven || !options.stateFile.empty()))
        error = "--module gives each module its address; --address and --state go with --model";
    else if ((options.pty || options.listen) == !options.device.empty())
        error = "give either --pty or --device PATH";
    else if (!options.link.empty() && !options.pty)
        error = "--link goes with --pty";
    else if (!bind.empty() && !options.listen)
        error = "--bind goes with --listen";
    else
        checkSettings(options.settings, error);
    // A --device naming a network port becomes the server endpoint, and serve() then opens a
    // pseudo-terminal for the bridge. Other devices are opened as paths.
    if (error.empty() && isNetworkPortName(options.device)) {
        options.server = parseNetworkPortName(options.device, error);
        if (!options.server) error = "--device " + options.device + " " + error;
    }
    if (!error.empty()) return std::nullopt;
    // With --model a single ModuleSpec is built, so serve() handles one module and a line alike.
    // Without --address the address stays unset for makeModule to fill in.
    if (options.modules.empty())
        options.modules.push_back(
            {options.model, options.addressGiven ? std::optional(options.settings.address) : std::nullopt, {}});
    // pty is set only after the checks. --link was judged before this, by --pty alone.
    if (options.listen) {
        options.pty = true;
        if (!bind.empty()) options.listen->bind = bind;
    }
    return options;
}

}  // namespace vantor::sim
