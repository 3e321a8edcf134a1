/*
 * Opens a configuration file without a module and prints a single line on stderr when it cannot be
 * used. The bytes are read and the header checked first. The model is then chosen: the one the
 * file stores, else the one given with --model. The model and firmware are set on the document
 * before it loads the file, and only a complete load is accepted. FileOptions::addTo registers the
 * handlers that fill the FileOptions later passed to open, so the scan has to run before open.
 */
#include "cli/offline_document.h"

#include <climits>
#include <cstdio>

#include "cmdline/numbers.h"
#include "description/catalogue.h"
#include "document/configuration_file.h"
#include "text/texts.h"

namespace vantor::cli {

extern const char kOfflineOptionsUsage[] =
    "File options:\n"
    "  --model NAME|INDEX  the model of a file that names none (older files)\n"
    "  --firmware MAJ.MIN  the module's firmware, for the description's version tests\n";

// Each handler stores its value only when it parses, and returns an empty string on success or the
// usage message on failure.
void FileOptions::addTo(cmdline::Scanner& scanner) {
    scanner.value("--model", [this](const std::string& value) {
        // findModel accepts a display name or an index: "7" gives 7, while "23" gives -1 and a
        // message naming the range 0..22.
        const int found = findModel(value);
        if (found >= 0) model = found;
        return found >= 0 ? std::string()
                          : cmdline::rangeMessage("--model", value, 0, kModelCount - 1, "a model name or index");
    });
    scanner.value("--firmware", [this](const std::string& value) {
        const auto version = exactFirmwareVersion(value);
        if (version) firmware = *version;
        return version ? std::string()
                       : cmdline::rangeMessage("--firmware", value, 0, INT_MAX, "MAJ.MIN, two whole numbers");
    });
}

bool OfflineDocument::open(const std::string& path, const FileOptions& options) {
    std::string bytes, reason;
    if (!ReadConfigurationFile(path, bytes, reason)) {
        std::fprintf(stderr, "vantorctl: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    // The header is checked before the stored model is looked at, so a file refused by its header
    // gets the header's own reason rather than the "names no model" line.
    if (const ConfigurationLoad header = CheckConfigurationHeader(bytes); header != ConfigurationLoad::Loaded)
        return refused(path, header);
    const std::optional<int> stored = PeekConfigurationModel(bytes);
    // A stored kNoModel counts as no model. A file that stores 5 opens as model 5 even with
    // --model 3, and a file that stores kNoModel with --model 3 opens as 3.
    const std::optional<int> model = stored && *stored != kNoModel ? stored : options.model;
    if (!model) {
        std::fprintf(stderr, "vantorctl: %s names no model: give it with --model\n", path.c_str());
        return false;
    }
    // Both must be in place before OnOpenDocument, because loading builds the tree for this model
    // and this firmware.
    document_.session().setModel(*model);
    document_.device().firmware = options.firmware;
    // A load that reports success but leaves no root tree also fails here.
    if (!document_.OnOpenDocument(path) || !document_.rootBranch()) return false;
    // The document keeps what a damaged or short file held; a command prints the whole
    // file or nothing (the document has said what was wrong, unless the file only ended
    // early).
    const ConfigurationLoad outcome = document_.lastLoad();
    // Any outcome other than Loaded or EndedEarly fails here without a further line.
    if (outcome == ConfigurationLoad::EndedEarly) return refused(path, outcome);
    return outcome == ConfigurationLoad::Loaded;
}

bool OfflineDocument::refused(const std::string& path, ConfigurationLoad outcome) {
    // An outcome whose report has no text key gets the fixed sentence about the file ending early;
    // any other outcome prints its keyed text.
    const std::string_view key = ReportOfLoad(outcome).textKey;
    const std::string why = key.empty() ? "the file ends before its last record" : Text(key);
    std::fprintf(stderr, "vantorctl: %s: %s\n", path.c_str(), why.c_str());
    return false;
}

}  // namespace vantor::cli
