#pragma once
// The command line of vantor-sim.

#include <optional>
#include <string>
#include <vector>

#include "protocol/foreign.h"
#include "sim/faults.h"
#include "sim/network_bridge.h"
#include "sim/virtual_module.h"

namespace vantor::sim {

// One module of the line: "--module MODEL@ADDRESS[/FAULT,...]", or the one of --model.
struct ModuleSpec {
    int model = -1;
    std::optional<int> address;           // none: the state file's, else the factory's
    std::optional<FaultSettings> faults;  // its own; none: the line's --fault
};

// "KQ-16@3" or "KQ-08@40/drop=0.2,slow=30"; nothing, with the reason, for anything else.
std::optional<ModuleSpec> parseModuleSpec(const std::string& text, std::string& error);

struct Options {
    int model = -1;
    // The modules on the line, in the order given; --model makes the one.
    std::vector<ModuleSpec> modules;
    NetworkSettings settings;
    std::string firmware = "1.0";
    bool pty = false;
    std::string link;    // symlink to the pseudo-terminal
    std::string device;  // a real serial port instead
    // The port of a serial device server, when the device is named "tcp://HOST:PORT"
    // or "rfc2217://HOST:PORT".
    std::optional<NetworkEndpoint> server;
    // Also (or only) on the network: --listen, --bind.
    std::optional<ListenSettings> listen;
    bool wireTime = false;
    int turnaroundMs = 1;
    bool echo = false;
    int latencyMs = 0;
    std::optional<ProtocolMode> foreign;
    FaultSettings faults;
    // The "--calibration" items, checked; they apply over the state file's.
    std::vector<std::string> calibrationItems;
    std::uint32_t seed = 1;
    std::string stateFile;
    std::string logFile;
    std::string descriptionFile;  // the container; beside the program when empty
    // Which network settings the command line gave (a state file fills the others).
    bool addressGiven = false, lengthGiven = false, lineGiven = false;
};

extern const char* const kUsage;

// Parses the arguments after the program name. Nothing, with the reason in `error`,
// when they are wrong; `help` is set for --help.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error, bool& help);

}  // namespace vantor::sim
