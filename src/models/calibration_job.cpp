/*
 * Judges each read of a module job's result: a read failure or an unreadable value fails the job,
 * and the low byte of the value decides between done, busy, refusal and unknown code.
 * JobResultPoll counts busy answers across calls, so a job that stays busy too long fails. The
 * file also lists the sensors of an input-type parameter that can be calibrated, and fills
 * temporary records.
 */
#include "models/calibration_job.h"

#include <cstdio>

#include "link/outcome_text.h"
#include "params/parameter.h"
#include "params/type_names.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {
namespace {

constexpr int kBusyCode = 6;

// The texts of the refusals the module reports, by code.
const char* refusalKey(int code) {
    switch (code) {
    case 1: return "IDS_STRING646";
    case 2: return "IDS_STRING647";
    case 3: return "IDS_STRING648";
    case 4: return "IDS_STRING649";
    case 5: return "IDS_STRING650";
    default: return nullptr;
    }
}

}  // namespace

// Checks run in order: failed read (time-out or other), parse, then low byte. For example, 0x106
// has code 6 and counts as busy. Any code other than 0 to 6 shows the whole number.
JobPoll JobResultPoll::judge(int readResult, const Parameter& result) {
    using State = JobPoll::State;
    if (readResult != 0) {
        if (result.outcome == ExchangeOutcome::Timeout)
            return {State::Failed, ExchangeOutcomeText({ExchangeOutcome::Timeout}) + "."};
        return {State::Failed, Text("IDS_STRING653")};
    }
    int number = 0;
    // Not a number at all: the procedure ends without a reason to give.
    if (std::sscanf(result.valueText.c_str(), "%d", &number) != 1) return {State::Failed, {}};
    const int code = number & 0xFF;
    if (code == 0) return {State::Done, {}};
    if (code == kBusyCode) {
        if (++busyAnswers_ > kMostBusyAnswers) return {State::Failed, Text("IDS_STRING651")};
        return {State::Busy, {}};
    }
    if (const char* key = refusalKey(code)) return {State::Failed, Text(key)};
    return {State::Failed, FormatTextArgs(Text("IDS_STRING652"), number)};
}

// The first two choices of the type are never offered. KQ19 also leaves out choice 3.
std::vector<std::string> calibratableSensors(const Parameter& inputType, Model model) {
    std::vector<std::string> sensors;
    const auto choices = typeElements(inputType.type);
    for (std::size_t choice = 2; choice < choices.size(); ++choice)
        if (!(model == Model::KQ19 && choice == 3)) sensors.push_back(choices[choice]);
    return sensors;
}

// Only the name, type and value text are set; other fields keep what they held.
void makeTemporaryParameter(Parameter& parameter, const std::string& name, const char* type,
                            const std::string& valueText) {
    parameter.name = name;
    parameter.type = type;
    parameter.valueText = valueText;
}

}  // namespace vantor
