#include <gtest/gtest.h>

#include "models/calibration_job.h"
#include "params/parameter.h"
#include "text/texts.h"

namespace vantor {
namespace {

// A failed read of the job's result names the time-out when the module did not
// answer; the outcome tells it, not the words the read left.
TEST(JobResultPoll, AFailedReadNamesATimeOutByItsOutcome) {
    const std::string timeout = Text("IDS_NOCARRIER");
    const std::string otherFailure = Text("IDS_STRING653");
    const struct {
        const char* what;
        ExchangeOutcome outcome;
        std::string text;
        std::string shown;
    } cases[] = {
        {"time-out", ExchangeOutcome::Timeout, timeout, "Time-out error."},
        {"time-out in other letter case", ExchangeOutcome::Timeout, "TIME-OUT ERROR", "Time-out error."},
        {"device error in the time-out's words", ExchangeOutcome::DeviceError, timeout, otherFailure},
        {"reply not decoded", ExchangeOutcome::NotDecoded, Text("IDS_NODECODING_ANSWER"), otherFailure},
    };
    for (const auto& c : cases) {
        Parameter result(kJobResult);
        result.SetError(c.text, {c.outcome});
        const JobPoll poll = JobResultPoll().judge(1, result);
        EXPECT_EQ(poll.state, JobPoll::State::Failed) << c.what;
        EXPECT_EQ(poll.errorText, c.shown) << c.what;
    }
}

}  // namespace
}  // namespace vantor
