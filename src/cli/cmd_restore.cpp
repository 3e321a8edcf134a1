// vantorctl restore: a backed-up line written back to its modules.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"
#include "cmdline/numbers.h"
#include "protocol/frame.h"

namespace vantor::cli {

// Implements restore. It reads one or more backups and checks that every address given with --only
// is listed in some backup's manifest. It then builds one LineTask per backup, on the line
// settings its manifest names with the link options on top. Each task runs RestoreLine over a
// LineWalk of its line with the chosen options, then reports a lost line. runLines runs the tasks,
// and the status is 0 only when every line reports success.
extern const char kRestoreUsage[] =
    "usage: vantorctl restore [LINK OPTIONS] [--only ADDRESS[,ADDRESS...]] [--changes]\n"
    "                         [--network] DIR...\n"
    "Writes the backup in DIR (made by vantorctl backup) back to the modules of its line,\n"
    "on the port and line settings its manifest DIR/line.toml names, with the link\n"
    "options on top. Each module the manifest lists is identified at its address first;\n"
    "one of another model than its backup is skipped and never written. --changes\n"
    "writes only the parameters whose value differs from the backup's. The network\n"
    "settings (address, baud rate, data format, protocol) stay as each module has them;\n"
    "--network writes them too, last, applies them, and looks for the module at its new\n"
    "settings. --only restores just the modules at these addresses (repeatable).\n"
    "Several DIRs are several lines, restored in parallel, each on its own port; so\n"
    "are the subfolders of a DIR that holds the backup of several ports.\n"
    "One line per module: ADDRESS<TAB>MODEL<TAB>result, in address order. The status is\n"
    "0 when every module chosen was restored, 1 otherwise.\n";

int runRestore(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    RestoreChoices choices;
    std::set<int> only;
    scanner.flag("--changes", [&choices] { choices.changesOnly = true; });
    scanner.flag("--network", [&choices] { choices.network = true; });
    scanner.value("--only", [&only](const std::string& value) {
        std::size_t at = 0;
        // The value is split at commas, and at passes the end only after the last piece. For
        // example, "3,17" inserts 3 and 17. A trailing comma or an empty value yields an empty
        // piece that goes to parseWhole like any other.
        while (at <= value.size()) {
            const std::size_t comma = std::min(value.find(',', at), value.size());
            const auto address = cmdline::parseWhole<int>(value.substr(at, comma - at), 0, kHighestAddress);
            // One bad piece refuses the whole option, quoting the full value. Repeated --only
            // options add to the same set, which also drops duplicates.
            if (!address) return "--only takes addresses 0 .. " + std::to_string(kHighestAddress) + ", not " + value;
            only.insert(*address);
            at = comma + 1;
        }
        return std::string();
    });
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("restore", kRestoreUsage, args, scanner, session, words, true))
        return status;
    if (words.empty()) return usageError("restore", "give the backup's DIR", kRestoreUsage);

    const std::optional<std::vector<LineBackup>> restores = readBackups("restore", words);
    // A failed backup read ends restore with 1 before any line is opened.
    if (!restores) return 1;
    // Each --only address must appear in at least one manifest of any line. An address that none
    // lists stops the command before anything is written.
    for (const int address : only) {
        const bool listed = std::any_of(restores->begin(), restores->end(), [address](const LineBackup& restore) {
            return std::any_of(restore.manifest.modules.begin(), restore.manifest.modules.end(),
                               [address](const ManifestModule& module) { return module.address == address; });
        });
        if (!listed) {
            std::fprintf(stderr, "vantorctl restore: no backup lists a module at address %d\n", address);
            return 1;
        }
    }
    std::vector<LineTask> tasks;
    tasks.reserve(restores->size());
    for (const LineBackup& restore : *restores)
        tasks.push_back({session.lineOver(restore.manifest.line),
                         [&restore, &only, &choices](ModuleSession& own, const Emit& emit) {
                             ProgressLine progress;
                             LineWalk walk(own.document(), own.line());
                             const bool restored = RestoreLine(walk, restore.folder, restore.manifest, only, choices,
                                                               terminalHooks(progress, emit));
                             // Reported after the restore, whatever RestoreLine returned.
                             tellLineLost("restore", walk);
                             return restored;
                         }});
    return runLines(session, tasks) ? 0 : 1;
}

}  // namespace vantor::cli
