// vantorctl: the configurator's engine for scripts and service laptops.

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command.h"
#include "cli/end_on_signal.h"
#include "cmdline/last_resort.h"

namespace {

// Lists each command of the table as its name padded to 10 columns and its summary.
void printProgramHelp() {
    std::printf("usage: vantorctl COMMAND [ARGS...]\n\nCommands:\n");
    for (const auto& command : vantor::cli::commands()) std::printf("  %-10s %s\n", command.name, command.summary);
    std::printf("\n'vantorctl COMMAND --help' describes one command.\n");
}

int run(int argc, char** argv) {
    // With no command at all, the help is printed but the status is 2, a usage error; an explicit
    // --help or -h gives 0.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printProgramHelp();
        return argc < 2 ? 2 : 0;
    }

    const std::string name = argv[1];
    for (const auto& command : vantor::cli::commands()) {
        if (name != command.name) continue;
        // The command receives only the words after its name.
        const vantor::cli::Arguments args(argv + 2, argv + argc);
        // The command's --help is answered here, before its function runs.
        if (vantor::cli::printedHelp(command, args)) return 0;
        // Any status is replaced by the cancelled code when a signal ended the command.
        return vantor::cli::EndOnSignal::status(command.run(args));
    }
    // The first word matched no command in the table.
    std::fprintf(stderr, "vantorctl: unknown command '%s' (see vantorctl --help)\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return vantor::cmdline::runReportingEscapes("vantorctl", run, argc, argv); }
