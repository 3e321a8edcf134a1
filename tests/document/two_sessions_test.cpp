// Two documents, each on its own line with its own virtual module, working at the same
// time in one process: nothing of one connection reaches the other.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "protocol/frame.h"
#include "support/document_bench.h"
#include "text/texts.h"

namespace vantor {
namespace {

// The addresses the requests on `line` went to.
std::set<int> addressesAsked(const test::RecordingLine& line) {
    std::set<int> addresses;
    for (const auto& sent : line.sent) {
        ReceivedFrame frame;
        if (ParseFrame(sent.frame, frame) == FrameCheck::Ok) addresses.insert(frame.address(8));
    }
    return addresses;
}

TEST(TwoSessions, TwoDocumentsReadTheirOwnLinesAtOnceAndEachEndsWithItsOwnOutcome) {
    test::DocumentBench answering;
    test::DocumentBench silent(test::kKq16, {.drop = 1});
    // Told apart on the wire by the address each asks.
    silent.doc.networkSettings().SetParameterText("Addr", "17");
    ASSERT_TRUE(answering.doc.OnNewDocument());
    ASSERT_TRUE(silent.doc.OnNewDocument());
    answering.recorder.sent.clear();
    silent.recorder.sent.clear();

    // Each identifies its module first, as a connection check does, then reads its tree.
    const auto identifyAndRead = [](test::DocumentBench& bench) {
        bench.doc.device().IdentifyDevice(false);
        bench.doc.ReadAll(TreeScope::WholeTree);
    };
    std::thread first(identifyAndRead, std::ref(answering));
    std::thread second(identifyAndRead, std::ref(silent));
    first.join();
    second.join();

    ASSERT_TRUE(answering.doc.lastOutcome());
    ASSERT_TRUE(silent.doc.lastOutcome());
    EXPECT_EQ(answering.doc.lastOutcome()->counts.failed, 0);
    EXPECT_GT(silent.doc.lastOutcome()->counts.failed, 0);
    EXPECT_EQ(answering.doc.session().outcome().exitCode(), 0);
    EXPECT_EQ(silent.doc.session().outcome().resultFlags(), 1u << kResultNoAnswer);
    EXPECT_EQ(answering.named("Addr").valueText, "16");
    EXPECT_EQ(silent.named("Addr").valueText, Text("IDS_NODATA"));

    EXPECT_EQ(addressesAsked(answering.recorder), std::set<int>{16});
    EXPECT_EQ(addressesAsked(silent.recorder), std::set<int>{17});
    // The warning about the time-outs in a row reaches the silent document's person alone.
    EXPECT_TRUE(answering.ui.messages.empty());
    EXPECT_FALSE(silent.ui.messages.empty());
}

TEST(TwoSessions, TheCommandLineDecidesWhatTheSessionIsTold) {
    const struct {
        std::uint32_t options;
        std::uint8_t mode;
        bool showPortFailures, unattended, saveAfterRead;
    } cases[] = {
        {0, 0, true, false, false},
        {0, kModeSilent, false, false, false},
        {kOptCommandLineMode, 0, false, true, false},
        {kOptCommandLineMode | kOptRead, 0, false, true, true},
        {kOptRead, 0, true, false, false},  // "read" without a job to run it
    };
    for (const auto& c : cases) {
        DocumentSetup setup;
        setup.commandLine.options = c.options;
        setup.commandLine.mode = c.mode;
        setup.errorLogPath = "/tmp/errors.log";
        const SessionChoices choices = setup.sessionChoices();
        EXPECT_EQ(choices.showPortFailures, c.showPortFailures) << c.options << " " << int(c.mode);
        EXPECT_EQ(choices.unattended, c.unattended) << c.options << " " << int(c.mode);
        EXPECT_EQ(choices.saveAfterRead, c.saveAfterRead) << c.options << " " << int(c.mode);
        EXPECT_EQ(choices.errorLogPath, "/tmp/errors.log");
        EXPECT_FALSE(choices.attributeWriting);
    }
}

}  // namespace
}  // namespace vantor
