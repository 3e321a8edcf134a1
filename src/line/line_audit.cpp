/*
 * Checks what a walk finds against a backup manifest, passes each drift to the report callback and
 * latches drift_. listed_ maps each address to its manifest entry. found and unreadable mark an
 * address as seen, and before that they report every listed address below it that was not seen as
 * missing; this relies on the walk giving addresses in rising order. finish does the same for the
 * addresses that remain. A module whose listing matches is compared parameter by parameter through
 * CompareFoundModule, which opens the backup's file into the shared document.
 */
#include "line/line_audit.h"

#include <utility>

#include "description/catalogue.h"
#include "document/configuration_text.h"
#include "document/review.h"
#include "protocol/frame.h"

namespace vantor {

LineAudit::LineAudit(CPlimoDoc& document, std::filesystem::path folder, const LineManifest& manifest, Report report)
    : document_(document), folder_(std::move(folder)), report_(std::move(report)) {
    // These are pointers into the manifest, so the manifest must outlive the audit; of two entries
    // at one address, the later one wins.
    for (const ManifestModule& module : manifest.modules) listed_[module.address] = &module;
}

void LineAudit::found(const FoundModule& module) {
    missingBefore(module.address);
    seen_.insert(module.address);
    const auto listed = listed_.find(module.address);
    // The checks run in this order: not listed, another model, never saved. Only a module that
    // passes all three is compared.
    if (listed == listed_.end()) return drifted(module.address, module.modelText(), "not in the backup");
    const ManifestModule& backup = *listed->second;
    if (module.model != backup.model)
        return drifted(module.address, module.modelText(), "the backup holds a " + backup.modelText);
    if (!backup.saved) return drifted(module.address, module.modelText(), "never backed up: " + backup.result);
    compare(module, backup);
}

void LineAudit::unreadable(int address, const std::string& why) {
    missingBefore(address);
    seen_.insert(address);
    const auto listed = listed_.find(address);
    drifted(address, listed == listed_.end() ? "?" : listed->second->modelText, why);
}

// Passing one past the highest address makes every listed address that was not seen count as
// missing.
void LineAudit::finish() { missingBefore(kHighestAddress + 1); }

void LineAudit::missingBefore(int address) {
    for (const auto& [listed, module] : listed_)
        if (listed < address && !seen_.count(listed) && reported_.insert(listed).second)
            drifted(listed, module->modelText, "missing from the line");
}

void LineAudit::drifted(int address, const std::string& model, const std::string& what) {
    AuditFinding finding;
    finding.address = address;
    finding.model = model;
    finding.what = what;
    report_(finding);
    drift_ = true;
}

void LineAudit::compare(const FoundModule& module, const ManifestModule& backup) {
    // The text form: what a person reads beside the report.
    const std::string file = backup.fileOfForm(ConfigurationForm::Text);
    std::string problem = file.empty() ? "the backup lists no file" : std::string();
    // Any problem, including a backup that lists no file, becomes one drift finding for the
    // module.
    if (problem.empty())
        CompareFoundModule(
            document_, module, (folder_ / file).string(),
            [this](const AuditFinding& finding) {
                report_(finding);
                drift_ = true;
            },
            problem);
    if (!problem.empty()) drifted(module.address, module.modelText(), problem);
}

bool CompareFoundModule(CPlimoDoc& document, const FoundModule& found, const std::string& path,
                        const std::function<void(const AuditFinding&)>& report, std::string& problem) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (!document.OnOpenDocument(path)) {
        problem = name + " cannot be read";
        return false;
    }
    if (document.treeModel() != found.model) {
        problem = name + " holds a configuration of " + modelDisplayName(document.treeModel());
        return false;
    }
    ModuleReview review(document);
    if (!review.Compare()) {
        problem = "could not be compared";
        return false;
    }
    for (const ReviewRow& row : review.rows())
        report({found.address, found.modelText(), row.label, row.fileValue, row.moduleValue, {}});
    return true;
}

}  // namespace vantor
