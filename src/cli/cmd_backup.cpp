// vantorctl backup: every module of a line into a folder, each as a configuration file
// and its text, with the manifest of what was found and saved.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"
#include "cli/progress_line.h"
#include "document/configuration_text.h"
#include "line/line_manifest.h"
#include "line/module_backup.h"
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
    LineWalk walk(session.document(), session.line());
    walkLine(walk, range.from, range.to, [&](const FoundModule& found) {
        if (ProgressLine::interrupted()) return;  // no new document after Ctrl+C
        const ManifestModule& entry = manifest.modules.emplace_back(BackUpModule(session.document(), found, folder));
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
