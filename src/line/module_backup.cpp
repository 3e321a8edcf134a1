/*
 * Reads a found module whole into the document and saves it as a binary file and a text file
 * beside the manifest, producing the module's manifest entry. ReadNetworkName instead loads the
 * model's tree and reads only the network-name parameter. Both act on the module the link already
 * talks to.
 */
#include "line/module_backup.h"

#include <string>
#include <utility>

#include "document/configuration_text.h"

namespace vantor {

namespace {

Parameter* networkNameOf(CPlimoDoc& document) {
    DescBranch* network = document.networkBranch();
    return network ? network->FindParameter("CHAr*") : nullptr;
}

}  // namespace

std::string ReadNetworkName(CPlimoDoc& document, const FoundModule& found) {
    // An unknown model has no tree to load, so nothing is read.
    if (found.model == kNoModel || !document.OnNewDocument()) return {};
    Parameter* networkName = networkNameOf(document);
    if (!networkName || !document.ReadParameterTask(*networkName)) return {};
    const std::optional<TaskOutcome>& outcome = document.lastOutcome();
    // A read that was cancelled or failed gives an empty name, not a stale value.
    return outcome && !outcome->cancelled && !outcome->failed() ? networkName->valueText : std::string();
}

std::string ReadFoundModule(CPlimoDoc& document, const FoundModule& found) {
    if (found.model == kNoModel) return "not a model this program knows";
    if (!document.OnNewDocument()) return "no description of the model";
    document.ReadAll(TreeScope::WholeTree);
    const std::optional<TaskOutcome>& outcome = document.lastOutcome();
    if (!outcome) return "the read did not run";
    if (outcome->cancelled || outcome->failed())
        return std::to_string(outcome->failedOrMissed()) + " of " + std::to_string(outcome->range()) +
               " parameters not read";
    return {};
}

ManifestModule UnreadableModule(int address, const std::string& why) {
    // Fields in declaration order: model kNoModel, model text "?", no files, not saved, result
    // why.
    return {address, kNoModel, "?", "", "", {}, false, why};
}

ManifestModule BackUpModule(CPlimoDoc& document, const FoundModule& found, const std::filesystem::path& folder) {
    ManifestModule entry{found.address, found.model, found.modelText(), found.firmwareText(), {}, {}, false, {}};
    entry.result = ReadFoundModule(document, found);
    if (!entry.result.empty()) return entry;
    // The name comes from the values just read; it stays empty when the network branch or CHAr* is
    // missing.
    if (const Parameter* networkName = networkNameOf(document)) entry.networkName = networkName->valueText;

    // Address 5 with model text KQ-16 gives 5-KQ-16.vantor and 5-KQ-16.toml.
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

}  // namespace vantor
