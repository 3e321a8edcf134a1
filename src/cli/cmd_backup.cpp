// vantorctl backup: every module of a line into a folder, each as a configuration file
// and its text, with the manifest of what was found and saved.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_probe.h"
#include "cli/progress_line.h"
#include "cli/tree_walk.h"
#include "document/configuration_text.h"
#include "document/line_manifest.h"
#include "platform/file_access.h"
#include "text/texts.h"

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

namespace {

// Reads the found module's whole tree and saves both forms of it into `folder`.
ManifestModule backUp(ModuleSession& session, const FoundModule& found, const std::filesystem::path& folder) {
    ManifestModule entry{found.address, found.model, found.modelText(), found.firmware, {}, {}, false, {}};
    if (found.model == kNoModel) {
        entry.result = "not a model this program knows";
        return entry;
    }
    CPlimoDoc& document = session.document();
    if (!session.loadTree()) {
        entry.result = "no description of the model";
        return entry;
    }
    document.ReadAll(TreeScope::WholeTree);
    const std::optional<TaskOutcome>& outcome = document.lastOutcome();
    if (!outcome || outcome->cancelled || outcome->failed()) {
        entry.result = outcome ? std::to_string(outcome->failedOrMissed()) + " of " + std::to_string(outcome->range()) +
                                     " parameters not read"
                               : "the read did not run";
        return entry;
    }
    ParameterRef name;
    parseParameterRef("CHAr*", name);
    if (const Parameter* networkName = findParameter(*document.rootBranch(), name))
        entry.networkName = networkName->valueText;

    const std::string stem = std::to_string(found.address) + "-" + found.modelText();
    for (const auto& [file, form] :
         {std::pair{stem + ".vantor", ConfigurationForm::Binary}, std::pair{stem + ".toml", ConfigurationForm::Text}}) {
        std::string reason;
        if (!document.OnSaveDocument((folder / file).string(), reason, form)) {
            // Both files or none.
            for (const std::string& saved : entry.files) std::filesystem::remove(folder / saved);
            entry.files.clear();
            entry.result = std::string(file).append(": ").append(reason);
            return entry;
        }
        entry.files.push_back(file);
    }
    entry.saved = true;
    entry.result = "saved";
    return entry;
}

}  // namespace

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

    const std::filesystem::path folder = words.front();
    const std::string manifestPath = (folder / kLineManifestName).string();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (std::string reason; !canSaveFile(manifestPath, reason)) {
        std::fprintf(stderr, "vantorctl backup: %s: %s\n", manifestPath.c_str(), reason.c_str());
        return 1;
    }
    if (!session.open()) return 1;

    LineManifest manifest{
        session.line(), range.from, range.to, ConfigurationTimeText(std::chrono::system_clock::now()), {}};
    bool manifestSaved = true;
    const auto saveManifest = [&] {
        std::string reason;
        manifestSaved = saveFileAtomically(manifestPath, StoreLineManifest(manifest), reason);
        if (!manifestSaved) std::fprintf(stderr, "vantorctl backup: %s: %s\n", manifestPath.c_str(), reason.c_str());
    };
    saveManifest();
    probeLine(session, range.from, range.to, [&](const FoundModule& found) {
        const ManifestModule& entry = manifest.modules.emplace_back(backUp(session, found, folder));
        std::printf("%d\t%s\t%s\n", entry.address, entry.modelText.c_str(), entry.result.c_str());
        std::fflush(stdout);
        saveManifest();
    });
    if (manifest.modules.empty())
        std::fprintf(stderr, "vantorctl backup: no module answered at %d .. %d\n", range.from, range.to);
    const bool allSaved = std::all_of(manifest.modules.begin(), manifest.modules.end(),
                                      [](const ManifestModule& module) { return module.saved; });
    return !manifest.modules.empty() && allSaved && manifestSaved && !ProgressLine::interrupted() ? 0 : 1;
}

}  // namespace vantor::cli
