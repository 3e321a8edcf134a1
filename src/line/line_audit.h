#pragma once
// A line against its backup: the modules a walk finds are compared, in address order,
// with what the manifest lists; every drift is one finding.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "line/line_manifest.h"
#include "line/line_walk.h"

namespace vantor {

struct AuditFinding {
    int address = 0;
    std::string model;
    // A parameter whose value differs: its NAME[:INDEX] and both values.
    std::string label, backupValue, moduleValue;
    // Otherwise how the module drifted: "missing from the line", "not in the backup",
    // "the backup holds a KQ-08", "never backed up: ...".
    std::string what;
};

// Compares the found module with the configuration in `path`: one finding per
// parameter whose value differs; false, with `problem`, when the file cannot be read,
// holds another model's configuration, or the comparison did not run.
bool CompareFoundModule(CPlimoDoc& document, const FoundModule& found, const std::string& path,
                        const std::function<void(const AuditFinding&)>& report, std::string& problem);

class LineAudit {
public:
    using Report = std::function<void(const AuditFinding&)>;
    LineAudit(CPlimoDoc& document, std::filesystem::path folder, const LineManifest& manifest, Report report);

    // A module the walk found (the link talks to it); the listed ones before it that the
    // walk did not find are missing.
    void found(const FoundModule& module);
    // An address where what answered cannot be read (`why`): a drift of its own.
    void unreadable(int address, const std::string& why);
    // The end of a whole walk: the listed modules after the last one found are missing.
    void finish();
    bool anyDrift() const { return drift_; }

private:
    void missingBefore(int address);
    void drifted(int address, const std::string& model, const std::string& what);
    void compare(const FoundModule& module, const ManifestModule& backup);

    CPlimoDoc& document_;
    std::filesystem::path folder_;
    Report report_;
    std::map<int, const ManifestModule*> listed_;
    std::set<int> seen_, reported_;
    bool drift_ = false;
};

}  // namespace vantor
