/*
 * Finishes a read job. A failed parameter read marks the run's result when nothing else did, and a
 * cancelled or cut-short read is saved under an ".incomplete" name instead of the asked path. A
 * failed save sets kResultFileNotSaved.
 */
#include "document/read_job.h"

#include <algorithm>
#include <string_view>

#include "document/configuration_document.h"
#include "platform/string_utils.h"
#include "text/texts.h"

namespace vantor {

namespace {

// Cancellation, no answer and an unopened port count as ending early; the transmission bit alone
// does not.
constexpr std::uint32_t kEndedEarlyFlags = 1u << kResultCancelled | 1u << kResultNoAnswer | 1u << kResultPortNotOpened;

constexpr std::string_view kExtension = ".vantor";

}  // namespace

void MarkFailedRead(const std::optional<TaskOutcome>& outcome, RunOutcome& run) {
    // The transmission bit is set only while no result bit is set yet, so a more specific bit the
    // link set stays.
    if (outcome && outcome->counts.failed > 0 && run.resultFlags() == 0) run.setResultBit(kResultTransmission);
}

bool ReadEndedEarly(const std::optional<TaskOutcome>& outcome, const RunOutcome& run) {
    return (outcome && outcome->cancelled) || (run.resultFlags() & kEndedEarlyFlags) != 0;
}

std::string IncompletePath(const std::string& path) {
    // std::min keeps a path shorter than the extension from wrapping, and the match ignores case.
    // "a.vantor" gives stem 1 and "a.incomplete.vantor", while ".vantor" alone has stem 0 and
    // becomes ".vantor.incomplete.vantor".
    const std::size_t stem = path.size() - std::min(path.size(), kExtension.size());
    const bool named = stem > 0 && equalsIgnoringCase(std::string_view(path).substr(stem), kExtension);
    return (named ? path.substr(0, stem) : path) + ".incomplete" + std::string(kExtension);
}

std::string SaveReadJobFile(CPlimoDoc& document, const std::string& path, std::string& reason) {
    std::string target =
        ReadEndedEarly(document.lastOutcome(), document.session().outcome()) ? IncompletePath(path) : path;
    if (document.OnSaveDocument(target, reason)) return target;
    document.session().outcome().setResultBit(kResultFileNotSaved);
    return {};
}

std::string IncompleteReadNote(const std::string& savedPath) {
    return FormatText(Text("IDS_READ_INCOMPLETE"), savedPath);
}

}  // namespace vantor
