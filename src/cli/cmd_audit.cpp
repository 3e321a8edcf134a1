// vantorctl audit: every module of a backed-up line against its backup.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"

namespace vantor::cli {

// extern gives this namespace-scope const array external linkage, so other files can refer to it.
extern const char kAuditUsage[] =
    "usage: vantorctl audit [LINK OPTIONS] DIR...\n"
    "Walks the addresses a backup walked (DIR/line.toml, its manifest) and compares every\n"
    "module with its backup's text form. One line per parameter whose value differs,\n"
    "ADDRESS<TAB>MODEL<TAB>NAME[:INDEX]<TAB>backup<TAB>module, and one per module that\n"
    "drifted otherwise: missing from the line, on the line but not in the backup, of\n"
    "another model than its backup, or never backed up; in address order. The status\n"
    "is 0 when nothing drifted, 1 otherwise. The line is the manifest's (its port and\n"
    "line settings) with the link options on top; several DIRs are several lines,\n"
    "audited in parallel, and so are the subfolders of a DIR that holds the backup of\n"
    "several ports.\n";

int runAudit(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::vector<std::string> words;
    // A nonzero status, either a usage error or a request for help, ends the command with that
    // status.
    if (const int status = scanModuleOptions("audit", kAuditUsage, args, scanner, session, words, true)) return status;
    if (words.empty()) return usageError("audit", "give the backup's DIR", kAuditUsage);
    // With nullopt the command ends with status 1 and adds no message here.
    const std::optional<std::vector<LineBackup>> backups = readBackups("audit", words);
    if (!backups) return 1;
    std::vector<LineTask> tasks;
    tasks.reserve(backups->size());
    // Each task captures its backup by reference into *backups, which lives until runLines
    // returns.
    for (const LineBackup& backup : *backups)
        tasks.push_back({session.lineOver(backup.manifest.line), [&backup](ModuleSession& own, const Emit& emit) {
                             ProgressLine progress;
                             LineWalk walk(own.document(), own.line());
                             // clean is true only when AuditLine found no drift on this line.
                             const bool clean =
                                 AuditLine(walk, backup.folder, backup.manifest, terminalHooks(progress, emit));
                             // Reported after the walk, so a line lost partway is still told.
                             tellLineLost("audit", walk);
                             return clean;
                         }});
    // Status 0 only when runLines reports success over all the audited lines.
    return runLines(session, tasks) ? 0 : 1;
}

}  // namespace vantor::cli
