// vantorctl backup: every module of a line into a folder, each as a configuration file
// and its text, with the manifest of what was found and saved.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"

namespace vantor::cli {

// extern gives the const array external linkage, so it is visible outside this file.
extern const char kBackupUsage[] =
    "usage: vantorctl backup [LINK OPTIONS] [--from A] [--to B] DIR\n"
    "Finds the modules from A to B (1 .. 255 unless told, as find does) and saves each\n"
    "one's whole configuration into DIR as ADDRESS-MODEL.vantor and its text form\n"
    "ADDRESS-MODEL.toml. DIR/line.toml, the manifest, tells the port, the line settings\n"
    "and the time, and per module its address, model, firmware, network name, files and\n"
    "result; it is written anew after every module, so that an interrupted backup keeps\n"
    "what was done. A module whose read fails leaves no files. The status is 0 when every\n"
    "module found was saved, 1 when not, or when none answered. --port given several\n"
    "times backs up those lines in parallel, each into a folder of DIR named after its\n"
    "port (/dev/ttyUSB0 into DIR/ttyUSB0), reported under \"# line PORT\"; audit and\n"
    "restore of DIR take them all.\n";

int runBackup(const Arguments& args) {
    ModuleSession session;
    // Allows several --port options, each becoming a line of its own.
    session.severalLines = true;
    cmdline::Scanner scanner;
    AddressRange range;
    // The --from and --to options are registered before scanning, and finish checks them
    // afterwards.
    range.addTo(scanner);
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("backup", kBackupUsage, args, scanner, session, words, true))
        return status;
    // An empty string means the range fits the line's address length; the first error found wins.
    std::string wrong = range.finish(session.line().addressLength);
    if (wrong.empty() && words.size() != 1) wrong = "give one DIR";
    if (!wrong.empty()) return usageError("backup", wrong, kBackupUsage);

    const std::vector<LineSettings> lines = session.givenLines();
    const std::filesystem::path folder = words.front();
    std::vector<LineTask> tasks;
    std::set<std::string> subfolders;
    for (const LineSettings& line : lines) {
        // One line writes into DIR itself under the empty name, and several lines each get a
        // subfolder named after the port.
        const std::string name = lines.size() > 1 ? LineFolderName(line.portPath) : std::string();
        // Two ports with the same folder name are refused before any line is contacted.
        if (!subfolders.insert(name).second)
            return usageError("backup", "two ports would share the folder " + name, kBackupUsage);
        // range is taken by reference because it outlives runLines, and each task gets its own
        // copy of its folder path.
        tasks.push_back({line, [&range, lineFolder = folder / name](ModuleSession& own, const Emit& emit) {
                             int found = 0;
                             ProgressLine progress;
                             // Every report passes through here, so found counts the modules that
                             // answered.
                             const JobHooks hooks = terminalHooks(progress, [&](const std::string& report) {
                                 emit(report);
                                 ++found;
                             });
                             LineWalk walk(own.document(), own.line());
                             std::string problem;
                             const bool allSaved = BackUpLine(walk, range.from, range.to, lineFolder, hooks, problem);
                             if (!problem.empty()) std::fprintf(stderr, "vantorctl backup: %s\n", problem.c_str());
                             // Says that no module answered only when there was no other problem
                             // to report.
                             if (!found && problem.empty()) tellNoneAnswered("backup", own.line().portPath, range);
                             return allSaved;
                         }});
    }
    // Status 0 when runLines reports success, which the usage ties to every found module being
    // saved.
    return runLines(session, tasks) ? 0 : 1;
}

}  // namespace vantor::cli
