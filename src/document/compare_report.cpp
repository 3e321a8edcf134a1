/*
 * Collects what a comparison finds. Every difference is counted, but only the first
 * kListedDifferences are written into the report text, numbered from 1. Each listed configured
 * parameter is marked with a note on the module's value. Reset must come before each comparison,
 * or counts and entries from the previous one carry over.
 */
#include "document/compare_report.h"

#include "params/discrepancy.h"
#include "params/parameter.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {

namespace {

std::string ownershipWord(const Parameter& parameter) {
    return Text(parameter.manufacturerOwned ? "IDS_STRING158" : "IDS_STRING159");
}

}  // namespace

void CompareReport::Reset() {
    differences_ = 0;
    entries_.clear();
}

void CompareReport::AddDifference(Parameter& configured, const Parameter& module) {
    const int before = differences_++;
    // Past the listed limit the count still grows, but the parameter's earlier note is cleared
    // instead of replaced. For example, with a limit of 20, the 21st difference is counted but not
    // listed.
    if (before >= kListedDifferences) {
        configured.ClearError();
        return;
    }
    entries_ +=
        FormatTextArgs(Text("IDS_STRING161"), before + 1, configured.name.c_str(), configured.description.c_str(),
                       configured.valueText.c_str(), ownershipWord(configured).c_str(), module.valueText.c_str(),
                       ownershipWord(module).c_str());
    // A note from an earlier comparison or read is replaced, not stacked.
    configured.SetError(DiscrepancyText(module));
}

std::string CompareReport::Report() const {
    if (differences_ == 0) return Text("IDS_STRING152");
    std::string report = Text("IDS_STRING153") + ": " + std::to_string(differences_);
    if (differences_ > kListedDifferences) report += Text("IDS_STRING154");
    return report + ":\n" + entries_;
}

}  // namespace vantor
