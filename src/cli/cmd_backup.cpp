// vantorctl backup: every module of a line into a folder, each as a configuration file
// and its text, with the manifest of what was found and saved.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"

namespace vantor::cli {

extern const char kBackupUsage[] =
    "usage: vantorctl backup [LINK OPTIONS] [--from A] [--to B] DIR\n"
    "Finds the modules from A to B (1 .. 255 unless told, as find does) and saves each\n"
    "one's whole configuration into DIR as ADDRESS-MODEL.vantor and its text form\n"
    "ADDRESS-MODEL.toml. DIR/line.toml, the manifest, tells the port, the line settings\n"
    "and the time, and per module its address, model, firmware, network name, files and\n"
    "result; it is written anew after every module, so that an interrupted backup keeps\n"
    "what was done. A module whose read fails leaves no files. The status is 0 when every\n"
    "module found was saved, 1 when not, or when none answered.\n";

int runBackup(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    AddressRange range;
    range.addTo(scanner);
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("backup", kBackupUsage, args, scanner, session, words, true))
        return status;
    std::string wrong = range.finish(session.line().addressLength);
    if (wrong.empty() && words.size() != 1) wrong = "give one DIR";
    if (!wrong.empty()) return usageError("backup", wrong, kBackupUsage);

    if (!session.open()) return 1;
    const std::filesystem::path folder = words.front();
    int found = 0;
    ProgressLine progress;
    JobHooks hooks = terminalHooks(progress, [&found](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        ++found;
    });
    LineWalk walk(session.document(), session.line());
    std::string problem;
    const bool allSaved = BackUpLine(walk, range.from, range.to, folder, hooks, problem);
    if (!problem.empty()) std::fprintf(stderr, "vantorctl backup: %s\n", problem.c_str());
    if (!found && problem.empty())
        std::fprintf(stderr, "vantorctl backup: no module answered at %d .. %d\n", range.from, range.to);
    return allSaved ? 0 : 1;
}

}  // namespace vantor::cli
