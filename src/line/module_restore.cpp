#include "line/module_restore.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "description/catalogue.h"
#include "document/configuration_text.h"
#include "document/review.h"
#include "text/texts.h"

namespace vantor {

namespace {

// The settings by which the line reaches a module: written only when asked for, last,
// and taken by the module with APLY.
constexpr std::array<std::string_view, 7> kNetworkSettings = {"bPS", "LEn", "PrtY", "Sbit", "A.Len", "Addr", "Prot"};

bool isNetworkSetting(const CPlimoDoc& document, const Parameter& p) {
    const DescBranch* network = document.networkBranch();
    return network && network->FindParameter(p.name) == &p &&
           std::find(kNetworkSettings.begin(), kNetworkSettings.end(), p.name) != kNetworkSettings.end();
}

// What goes to the module, the network settings apart.
struct Writes {
    std::vector<Parameter*> settings, network;
};

// Every writable value of the backup, or with `changesOnly` those the module holds
// otherwise; empty with `problem` when the comparison did not run.
std::optional<Writes> chooseWrites(CPlimoDoc& document, bool changesOnly) {
    Writes writes;
    const auto take = [&](Parameter* p) {
        (isNetworkSetting(document, *p) ? writes.network : writes.settings).push_back(p);
    };
    if (!changesOnly) {
        document.rootBranch()->ForEachParameter([&](Parameter& p, const std::string&) {
            if (p.Writable()) take(&p);
        });
        return writes;
    }
    ModuleReview review(document);
    if (!review.Compare()) return std::nullopt;
    for (const ReviewRow& row : review.rows())
        if (row.writable) take(row.parameter);
    return writes;
}

// Writes `parameters`; the failures (NAME: reason) go to `failures`. The number written.
int writeAll(CPlimoDoc& document, const std::vector<Parameter*>& parameters, std::vector<std::string>& failures) {
    if (parameters.empty()) return 0;
    if (!WriteOnly(document, parameters)) {
        failures.push_back("the write did not run");
        return 0;
    }
    int written = 0;
    for (const Parameter* p : parameters) {
        if (p->errorText.empty())
            ++written;
        else
            failures.push_back(p->Label() + ": " + p->errorText);
    }
    return written;
}

std::string parameterCount(int count) { return std::to_string(count) + (count == 1 ? " parameter" : " parameters"); }

std::string failureText(const std::vector<std::string>& failures, int meant) {
    std::string text = std::to_string(failures.size()) + " of " + parameterCount(meant) + " not written: ";
    constexpr std::size_t kShown = 3;
    for (std::size_t i = 0; i < failures.size() && i < kShown; ++i) text += (i ? "; " : "") + failures[i];
    if (failures.size() > kShown) text += "; ...";
    return text;
}

std::string lineText(const LineSettings& line) {
    return std::to_string(line.baudRate) + " " + FrameFormatText(line) + ", address " + std::to_string(line.address);
}

// After the module applied its new network settings: whether it answers there as the
// same model, told in `text`. The walk goes on at its own line.
bool confirmMoved(LineWalk& walk, const FoundModule& found, std::string& text) {
    const LineSettings moved = LineSettingsFrom(*walk.document().networkBranch(), walk.line());
    bool answers = false;
    if (!walk.reach(moved)) {
        text = "the port cannot be opened at " + lineText(moved);
    } else {
        const std::optional<FoundModule> there = walk.probe(moved.address);
        answers = there && there->model == found.model;
        text = (answers ? "the module answers at " : "no " + found.modelText() + " answers at ") + lineText(moved);
    }
    walk.reachLine();
    return answers;
}

}  // namespace

RestoreOutcome RestoreModule(LineWalk& walk, const FoundModule& found, const ManifestModule& backup,
                             const std::filesystem::path& folder, const RestoreChoices& choices) {
    RestoreOutcome outcome;
    if (found.model != backup.model) {
        outcome.result = "skipped: the module is a " + found.modelText() + ", its backup a " + backup.modelText +
                         "; nothing written";
        return outcome;
    }
    if (!backup.saved) {
        outcome.result = "never backed up: " + backup.result;
        return outcome;
    }
    CPlimoDoc& document = walk.document();
    // The configuration file holds every value; the text form only what can be written.
    const std::string file = backup.fileOfForm(ConfigurationForm::Binary);
    if (file.empty() || !document.OnOpenDocument((folder / file).string())) {
        outcome.result = "the backup " + file + " cannot be read";
        return outcome;
    }
    // The manifest may have been edited by hand: the file's own model decides.
    if (document.treeModel() != found.model) {
        outcome.result = "skipped: the backup " + file + " holds a configuration of " +
                         modelDisplayName(document.treeModel()) + ", the module is a " + found.modelText() +
                         "; nothing written";
        return outcome;
    }
    std::optional<Writes> writes = chooseWrites(document, choices.changesOnly);
    if (!writes) {
        outcome.result = "could not be compared with its backup";
        return outcome;
    }
    std::string networkLeft;
    if (!choices.network) {
        if (choices.changesOnly)
            for (const Parameter* p : writes->network) networkLeft += (networkLeft.empty() ? "" : ", ") + p->Label();
        writes->network.clear();
    }

    std::vector<std::string> failures;
    outcome.written = writeAll(document, writes->settings, failures);
    bool answers = true;
    std::string moved;
    // The network settings only once everything else arrived: after APLY the module may
    // no longer answer where the rest would have gone.
    if (failures.empty() && !writes->network.empty()) {
        outcome.written += writeAll(document, writes->network, failures);
        if (failures.empty() && !document.SendApply(false)) {
            answers = false;
            moved = "the module did not take APLY";
        } else if (failures.empty()) {
            answers = confirmMoved(walk, found, moved);
        }
    }
    const int meant = static_cast<int>(writes->settings.size() + writes->network.size());
    outcome.restored = failures.empty() && answers;
    if (!failures.empty())
        outcome.result = failureText(failures, meant);
    else if (meant == 0)
        outcome.result = choices.changesOnly ? "restored, nothing differed" : "restored, nothing to write";
    else
        outcome.result = (answers ? "restored, " : "") + parameterCount(outcome.written) + " written" +
                         (moved.empty() ? "" : "; " + moved);
    if (!networkLeft.empty()) outcome.result += "; network settings left as the module has them: " + networkLeft;
    return outcome;
}

}  // namespace vantor
