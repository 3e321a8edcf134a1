// vantorctl audit: every module of a backed-up line against its backup.

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_probe.h"
#include "cli/progress_line.h"
#include "document/configuration_file.h"
#include "document/line_manifest.h"
#include "document/review.h"
#include "platform/file_access.h"

namespace vantor::cli {

extern const char kAuditUsage[] =
    "usage: vantorctl audit [LINK OPTIONS] DIR\n"
    "Walks the addresses a backup walked (DIR/line.toml, its manifest) and compares every\n"
    "module with its backup's text form. One line per parameter whose value differs,\n"
    "ADDRESS<TAB>MODEL<TAB>NAME[:INDEX]<TAB>backup<TAB>module, and one per module that\n"
    "drifted otherwise: missing from the line, on the line but not in the backup, of\n"
    "another model than its backup, or never backed up; in address order. The status\n"
    "is 0 when nothing drifted, 1 otherwise.\n";

namespace {

// The file of a backed-up module to compare with: its text form, else any.
std::string backupFile(const ManifestModule& module) {
    for (const std::string& file : module.files)
        if (FormForPath(file) == ConfigurationForm::Text) return file;
    return module.files.empty() ? std::string() : module.files.front();
}

class Audit {
public:
    Audit(ModuleSession& session, std::filesystem::path folder, const LineManifest& manifest)
        : session_(session), folder_(std::move(folder)) {
        for (const ManifestModule& module : manifest.modules) listed_[module.address] = &module;
    }

    // A module the walk found; the listed ones before it that it did not find are missing.
    void found(const FoundModule& module) {
        missingBefore(module.address);
        seen_.insert(module.address);
        const auto listed = listed_.find(module.address);
        if (listed == listed_.end()) return drifted(module.address, module.modelText(), "not in the backup");
        const ManifestModule& backup = *listed->second;
        if (module.model != backup.model)
            return drifted(module.address, module.modelText(), "the backup holds a " + backup.modelText);
        if (!backup.saved) return drifted(module.address, module.modelText(), "never backed up: " + backup.result);
        compare(module, backup);
    }
    // The end of the walk: the listed modules after the last one found.
    void finish() { missingBefore(2048); }
    bool anyDrift() const { return drift_; }

private:
    void missingBefore(int address) {
        for (const auto& [listed, module] : listed_)
            if (listed < address && !seen_.count(listed) && reported_.insert(listed).second)
                drifted(listed, module->modelText, "missing from the line");
    }

    void drifted(int address, const std::string& model, const std::string& what) {
        std::printf("%d\t%s\t%s\n", address, model.c_str(), what.c_str());
        std::fflush(stdout);
        drift_ = true;
    }

    void compare(const FoundModule& module, const ManifestModule& backup) {
        const std::string file = backupFile(backup);
        CPlimoDoc& document = session_.document();
        if (file.empty() || !document.OnOpenDocument((folder_ / file).string()))
            return drifted(module.address, module.modelText(), "the backup " + file + " cannot be read");
        ModuleReview review(document);
        if (!review.Compare()) return drifted(module.address, module.modelText(), "could not be compared");
        for (const ReviewRow& row : review.rows()) {
            std::printf("%d\t%s\t%s\t%s\t%s\n", module.address, module.modelText().c_str(), row.label.c_str(),
                        row.fileValue.c_str(), row.moduleValue.c_str());
            drift_ = true;
        }
        std::fflush(stdout);
    }

    ModuleSession& session_;
    std::filesystem::path folder_;
    std::map<int, const ManifestModule*> listed_;
    std::set<int> seen_, reported_;
    bool drift_ = false;
};

}  // namespace

int runAudit(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("audit", kAuditUsage, args, scanner, session, words, true)) return status;
    if (words.size() != 1) return usageError("audit", "give one DIR", kAuditUsage);
    const std::filesystem::path folder = words.front();
    const std::string manifestPath = (folder / kLineManifestName).string();
    std::string bytes, problem;
    std::optional<LineManifest> manifest;
    if (readFile(manifestPath, bytes, problem)) manifest = ReadLineManifest(bytes, problem);
    if (!manifest) {
        std::fprintf(stderr, "vantorctl audit: %s: %s\n", manifestPath.c_str(), problem.c_str());
        return 1;
    }
    if (!session.open()) return 1;
    Audit audit(session, folder, *manifest);
    probeLine(session, manifest->from, manifest->to, [&audit](const FoundModule& module) { audit.found(module); });
    if (ProgressLine::interrupted()) return 1;
    audit.finish();
    return audit.anyDrift() ? 1 : 0;
}

}  // namespace vantor::cli
