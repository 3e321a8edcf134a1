/*
 * Tests two helpers of the read job. IncompletePath turns a document path into the path where an
 * unfinished read is kept. ReadEndedEarly and MarkFailedRead both judge a task outcome together
 * with the result flags already on a RunOutcome. The second test feeds each table row to a fresh
 * RunOutcome and asks ReadEndedEarly first, because MarkFailedRead then sets the exit code that
 * the row checks.
 */
#include "document/read_job.h"

#include <gtest/gtest.h>

#include "platform/run_outcome.h"
#include "support/module_bench.h"

namespace vantor {
namespace {

// The extension ".vantor" is matched in any case and replaced in lower case, so
// "/srv/cfg/line4.VANTOR" becomes "/srv/cfg/line4.incomplete.vantor". Any other name, and a bare
// ".vantor", gets ".incomplete.vantor" appended.
TEST(ReadJob, TheUnfinishedReadGoesBesideTheFile) {
    const struct {
        const char* path;
        const char* beside;
    } cases[] = {
        {"a.vantor", "a.incomplete.vantor"},          {"/srv/cfg/line4.VANTOR", "/srv/cfg/line4.incomplete.vantor"},
        {"line4.cfg", "line4.cfg.incomplete.vantor"}, {"plain", "plain.incomplete.vantor"},
        {".vantor", ".vantor.incomplete.vantor"},
    };
    for (const auto& c : cases) EXPECT_EQ(IncompletePath(c.path), c.beside) << c.path;
}

// Only the two counts and the cancel mark are set; every other field keeps its default.
TaskOutcome outcomeOf(int handled, int failed, bool cancelled) {
    TaskOutcome outcome;
    outcome.counts.handled = handled;
    outcome.counts.failed = failed;
    outcome.cancelled = cancelled;
    return outcome;
}

struct Case {
    const char* what;
    std::uint32_t flagsAfterRead;  // as the link left them
    std::optional<TaskOutcome> outcome;
    int exitCode;     // after MarkFailedRead
    bool endedEarly;  // before it
};

// The rows map flags to exit codes: port not opened gives 201, no answer 202, device error 204 and
// cancelled 205. Failed checks with no flag give 203. The no-answer, port and cancel flags count
// as ended early even when no outcome exists, but a device error does not.
TEST(ReadJob, AFailedParameterNeverEndsWith0AndAnUnfinishedReadIsTold) {
    const Case cases[] = {
        {"every parameter read", 0, outcomeOf(130, 0, false), 0, false},
        {"a reply failed its check", 0, outcomeOf(130, 5, false), 203, false},
        {"the module answered an error", 1u << kResultDeviceError, outcomeOf(130, 1, false), 204, false},
        {"a parameter went unanswered", 1u << kResultNoAnswer, outcomeOf(130, 1, false), 202, true},
        {"the module was lost", 1u << kResultNoAnswer, outcomeOf(6, 6, true), 202, true},
        {"the port was lost", 1u << kResultPortNotOpened, outcomeOf(40, 1, true), 201, true},
        {"cancelled", 1u << kResultCancelled, outcomeOf(40, 0, true), 205, true},
        {"no task ran", 0, std::nullopt, 0, false},
        {"the desktop program's job, outcome not yet known", 1u << kResultCancelled, std::nullopt, 205, true},
    };
    for (const Case& c : cases) {
        RunOutcome run;
        run.replaceResultFlags(c.flagsAfterRead);
        EXPECT_EQ(ReadEndedEarly(c.outcome, run), c.endedEarly) << c.what;
        MarkFailedRead(c.outcome, run);
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.what;
    }
}

}  // namespace
}  // namespace vantor
