// vantorctl audit: every module of a backed-up line against its backup.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"
#include "line/line_audit.h"

namespace vantor::cli {

extern const char kAuditUsage[] =
    "usage: vantorctl audit [LINK OPTIONS] DIR...\n"
    "Walks the addresses a backup walked (DIR/line.toml, its manifest) and compares every\n"
    "module with its backup's text form. One line per parameter whose value differs,\n"
    "ADDRESS<TAB>MODEL<TAB>NAME[:INDEX]<TAB>backup<TAB>module, and one per module that\n"
    "drifted otherwise: missing from the line, on the line but not in the backup, of\n"
    "another model than its backup, or never backed up; in address order. The status\n"
    "is 0 when nothing drifted, 1 otherwise. The line is the manifest's (its port and\n"
    "line settings) with the link options on top; several DIRs are several lines,\n"
    "audited in parallel.\n";

namespace {

std::string findingLine(const AuditFinding& finding) {
    std::string line = std::to_string(finding.address) + "\t" + finding.model + "\t";
    return finding.what.empty() ? line + finding.label + "\t" + finding.backupValue + "\t" + finding.moduleValue
                                : line + finding.what;
}

}  // namespace

int runAudit(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("audit", kAuditUsage, args, scanner, session, words, true)) return status;
    if (words.empty()) return usageError("audit", "give the backup's DIR", kAuditUsage);
    std::vector<std::pair<std::filesystem::path, LineManifest>> backups;
    for (const std::string& folder : words) {
        std::optional<LineManifest> manifest = readManifest("audit", folder);
        if (!manifest) return 1;
        backups.emplace_back(folder, std::move(*manifest));
    }
    std::vector<LineTask> tasks;
    for (const auto& [folder, manifest] : backups)
        tasks.push_back({session.lineOver(manifest.line), [&folder, &manifest](ModuleSession& own, const Emit& emit) {
                             LineAudit audit(own.document(), folder, manifest,
                                             [&emit](const AuditFinding& finding) { emit(findingLine(finding)); });
                             LineWalk walk(own.document(), own.line());
                             walkLine(walk, manifest.from, manifest.to,
                                      [&audit](const FoundModule& module) { audit.found(module); });
                             if (ProgressLine::interrupted()) return false;
                             audit.finish();
                             return !audit.anyDrift();
                         }});
    return runLines(session, tasks) ? 0 : 1;
}

}  // namespace vantor::cli
