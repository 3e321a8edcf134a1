/*
 * Runs the backup, the audit and the restore of a whole line over one LineWalk. For backup and
 * audit, walk.walk goes over the address range with hooks built by walkHooks, which pass the
 * caller's progress and stopped through and route each found or unreadable address into the job.
 * Restore instead probes each chosen address itself. Each job checks stopped between modules and
 * returns false once walk.lost() is non-empty.
 */
#include "line/line_jobs.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

#include "document/configuration_text.h"
#include "line/line_audit.h"
#include "line/module_backup.h"
#include "platform/file_access.h"

namespace vantor {

namespace {

WalkHooks walkHooks(const JobHooks& hooks, std::function<void(const FoundModule&)> found,
                    std::function<void(int address, const std::string& why)> unreadable) {
    return {hooks.progress, hooks.stopped, std::move(found), std::move(unreadable)};
}

// A job that has no stopped hook is never stopped.
bool stopped(const JobHooks& hooks) { return hooks.stopped && hooks.stopped(); }

}  // namespace

bool BackUpLine(LineWalk& walk, int from, int to, const std::filesystem::path& folder, const JobHooks& hooks,
                std::string& problem) {
    const std::string manifestPath = (folder / kLineManifestName).string();
    std::error_code made;
    // A failure here is ignored, because canSaveFile then tells why the manifest cannot be
    // written.
    std::filesystem::create_directories(folder, made);
    std::string reason;
    if (!canSaveFile(manifestPath, reason)) {
        problem = manifestPath + ": " + reason;
        return false;
    }
    LineManifest manifest{walk.line(), from, to, ConfigurationTimeText(std::chrono::system_clock::now()), {}};
    // Rewrites the whole manifest each time. Once problem is set it stays set, so every later call
    // returns false.
    const auto saveManifest = [&] {
        if (!saveFileAtomically(manifestPath, StoreLineManifest(manifest), reason))
            problem = manifestPath + ": " + reason;
        return problem.empty();
    };
    if (!saveManifest()) return false;
    const auto listed = [&](const ManifestModule& entry) {
        hooks.report(entry.address, entry.modelText, entry.result);
        // A failed rewrite sets problem, and after that neither walk hook records anything more.
        saveManifest();
    };
    walk.walk(from, to,
              walkHooks(
                  hooks,
                  [&](const FoundModule& found) {
                      if (stopped(hooks) || !problem.empty()) return;  // no new document once stopped
                      listed(manifest.modules.emplace_back(BackUpModule(walk.document(), found, folder)));
                  },
                  [&](int address, const std::string& why) {
                      // Unlike found modules, unreadable addresses are still recorded after a
                      // stop, as long as no problem has been set.
                      if (problem.empty()) listed(manifest.modules.emplace_back(UnreadableModule(address, why)));
                  }));
    // A lost line is reported only when no manifest problem came first.
    if (problem.empty()) problem = walk.lost();
    // Example: three modules found and all saved with no problem gives true; one unsaved module, a
    // stop, or no module at all gives false.
    return !manifest.modules.empty() && problem.empty() && !stopped(hooks) &&
           std::all_of(manifest.modules.begin(), manifest.modules.end(),
                       [](const ManifestModule& module) { return module.saved; });
}

bool AuditLine(LineWalk& walk, const std::filesystem::path& folder, const LineManifest& manifest,
               const JobHooks& hooks) {
    // An empty what marks a differing parameter, which is shown as label, backup value and module
    // value separated by tabs.
    LineAudit audit(walk.document(), folder, manifest, [&hooks](const AuditFinding& finding) {
        hooks.report(finding.address, finding.model,
                     finding.what.empty() ? finding.label + "\t" + finding.backupValue + "\t" + finding.moduleValue
                                          : finding.what);
    });
    walk.walk(manifest.from, manifest.to,
              walkHooks(
                  hooks, [&audit](const FoundModule& module) { audit.found(module); },
                  [&audit](int address, const std::string& why) { audit.unreadable(address, why); }));
    // Unless the walk went to its end, the modules after it are not missing: unknown.
    if (stopped(hooks) || !walk.lost().empty()) return false;
    audit.finish();
    return !audit.anyDrift();
}

bool RestoreLine(LineWalk& walk, const std::filesystem::path& folder, const LineManifest& manifest,
                 const std::set<int>& only, const RestoreChoices& choices, const JobHooks& hooks) {
    std::vector<ManifestModule> chosen;
    // An empty set takes every module; addresses in it that the manifest does not list are
    // ignored.
    for (const ManifestModule& module : manifest.modules)
        if (only.empty() || only.count(module.address)) chosen.push_back(module);
    // Sorting makes the restore run in address order, whatever order the manifest lists the
    // modules in.
    std::sort(chosen.begin(), chosen.end(),
              [](const ManifestModule& a, const ManifestModule& b) { return a.address < b.address; });
    bool all = true;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const ManifestModule& backup = chosen[i];
        if (stopped(hooks)) return false;
        // done counts from 1, so the third of five modules reports 3 of 5.
        if (hooks.progress) hooks.progress(backup.address, int(i) + 1, int(chosen.size()));
        if (const std::optional<FoundModule> found = walk.probe(backup.address)) {
            const RestoreOutcome outcome = RestoreModule(walk, *found, backup, folder, choices);
            hooks.report(backup.address, found->modelText(), outcome.result);
            // A failed restore clears all, but the job goes on to the next module.
            all = all && outcome.restored;
        } else {
            hooks.report(backup.address, backup.modelText, walk.absence());
            // An absent module fails the job, but only a lost line ends it.
            if (!walk.lost().empty()) return false;
            all = false;
        }
    }
    return all;
}

}  // namespace vantor
