// vantor-sim: one virtual module, or a line of several, on a pseudo-terminal (also on the
// network), a serial device or the port of a serial device server.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "cmdline/last_resort.h"
#include "description/description_file.h"
#include "platform/file_access.h"
#include "sim/description_table.h"
#include "sim/line_server.h"
#include "sim/network_bridge.h"
#include "sim/network_parameters.h"
#include "sim/options.h"
#include "sim/state_file.h"

namespace {

using namespace vantor;
using namespace vantor::sim;

int stopPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(stopPipe[1], &byte, 1);
}

bool installStopSignals() {
    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Points `link` at the pseudo-terminal; an existing symlink is replaced, any other file
// is left alone.
bool makeLink(const std::string& link, const std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_symlink(fs::symlink_status(link, code))) fs::remove(link, code);
    fs::create_symlink(target, link, code);
    if (code) error = "cannot make the link " + link + ": " + code.message();
    return !code;
}

void removeLink(const std::string& link, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_symlink(fs::symlink_status(link, code)) && fs::read_symlink(link, code) == target)
        fs::remove(link, code);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vantor-sim: %s\n", message.c_str());
    return 1;
}

// One module of the line and the line's view of it.
struct LineModule {
    std::unique_ptr<VirtualModule> module;
    std::unique_ptr<ModuleLine> line;
};

// The module `spec` names, its state from `stateFile` when one is given. Nothing, with
// the reason, when its description or state cannot be read or its settings are wrong.
std::optional<LineModule> makeModule(const Options& options, const ModuleSpec& spec, std::uint32_t seed,
                                     const Clock& clock, std::string& error) {
    const std::string descriptionFile =
        options.descriptionFile.empty() ? defaultDescriptionFile() : options.descriptionFile;
    auto table = tableFromDescription(spec.model, descriptionFile, options.firmware, error);
    if (!table) return std::nullopt;

    SavedState saved{std::move(*table)};
    if (!options.stateFile.empty() && !loadState(options.stateFile, saved, error)) return std::nullopt;
    // What the command line does not say comes from the last run, or else from the
    // factory settings of the model's description, as a new module leaves the works.
    const NetworkSettings base =
        saved.hasSettings ? saved.settings : settingsFromParameters(saved.table, options.settings);
    NetworkSettings settings = options.settings;
    settings.address = spec.address.value_or(base.address);
    if (!options.lengthGiven) settings.addressLength = base.addressLength;
    if (!options.lineGiven) settings.line = base.line;
    if (!checkSettings(settings, error)) return std::nullopt;

    LineModule made;
    made.module =
        std::make_unique<VirtualModule>(spec.model, std::move(saved.table), settings, options.firmware, clock);
    VirtualModule& module = *made.module;
    module.calibration() = saved.calibration;
    module.calibrationStore() = std::move(saved.calibrationStore);
    for (const std::string& item : options.calibrationItems)
        addCalibrationItem(item, module.calibration(), error);  // checked with the options
    made.line = std::make_unique<ModuleLine>(module, FaultInjector(spec.faults.value_or(options.faults), seed),
                                             options.foreign);
    return made;
}

int serve(const Options& options) {
    std::string error;
    // The state is saved when the module stops: a place it cannot go is told now.
    if (!options.stateFile.empty() && !canSaveFile(options.stateFile, error))
        return fail("cannot save the state to " + options.stateFile + ": " + error);

    SteadyClock clock;
    std::vector<LineModule> modules;
    std::vector<ModuleLine*> lines;
    for (const ModuleSpec& spec : options.modules) {
        // Each module its own random faults.
        auto made = makeModule(options, spec, options.seed + static_cast<std::uint32_t>(modules.size()), clock, error);
        if (!made) return fail(error);
        lines.push_back(made->line.get());
        modules.push_back(std::move(*made));
    }
    VirtualModule& module = *modules.front().module;  // the one a state file keeps

    try {
        FrameLog log(options.logFile);
        // A server's port is reached through a pseudo-terminal of our own, whose settings
        // the bridge passes on as a real device's would be set.
        const LineSettings line = module.settings().line;
        Terminal terminal =
            options.pty || options.server ? Terminal::openPseudo(line) : Terminal::openDevice(options.device, line);
        if (!options.link.empty() && !makeLink(options.link, terminal.path(), error)) return fail(error);
        std::optional<NetworkBridge> bridge;
        if (options.listen) bridge.emplace(*options.listen, terminal.path(), line);
        if (options.server) bridge.emplace(*options.server, terminal.path(), line, [] { onStopSignal(0); });
        // The first line of output names what clients open (or what the module reached).
        std::string name = options.server ? options.device : terminal.path();
        if (options.listen) name = bridge->address();
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);

        LineServer server(terminal, lines, log,
                          {options.wireTime, options.turnaroundMs, options.pty, options.echo, options.latencyMs});
        bool served = server.run(stopPipe[0], error);
        if (bridge && !bridge->failure().empty()) {
            served = false;
            error = "the server ended the connection (" + bridge->failure() + ")";
        }
        if (!options.link.empty()) removeLink(options.link, terminal.path());
        std::string saveError;
        if (!options.stateFile.empty() && !saveState(options.stateFile, module, saveError)) return fail(saveError);
        return served ? 0 : fail(error);
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
}

int run(int argc, char** argv) {
    std::string error;
    bool help = false;
    const auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error, help);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "vantor-sim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!installStopSignals()) return fail("cannot set up the stop signals");
    return serve(*options);
}

}  // namespace

int main(int argc, char** argv) { return vantor::cmdline::runReportingEscapes("vantor-sim", run, argc, argv); }
