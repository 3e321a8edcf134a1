/*
 * Tests the configuration document through a DocumentBench, which pairs it with a simulated
 * module, a recorder of the frames sent, a scripted front end and a user interface that records
 * messages. The front end counts wait dialogs, progress ranges, view updates and the connection
 * and apply dialogs it shows; the interface keeps messages, cursor changes and option switches.
 * Almost every test first calls OnNewDocument and often ReadAll, because reading, writing,
 * comparing and applying all work on the loaded tree. After an operation, the test checks the
 * frames in the recorder, the module's values and the recorded messages.
 */
#include <gtest/gtest.h>

#include "protocol/name_hash.h"
#include "support/document_bench.h"
#include "text/texts.h"

namespace vantor {
namespace {

using test::DocumentBench;

// Counts every parameter below the branch. A read of the branch uses this as its progress range,
// one step per parameter.
int parameterCount(const DescBranch& branch) {
    int count = 0;
    DocumentBench::visit(branch, [&](Parameter&) { ++count; });
    return count;
}

TEST(Document, TreeOperationsRunThroughTheWaitDialogWithTheirProgressRange) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    DescBranch& root = *bench.doc.rootBranch();

    // A whole-tree read sets the progress range to all parameters and redraws the views once.
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
    EXPECT_EQ(bench.named("Addr").valueText, "16");
    EXPECT_EQ(bench.named("dev").valueText, "kq-15");
    EXPECT_EQ(bench.frontEnd.progressRanges.back(), parameterCount(root));
    EXPECT_EQ(bench.frontEnd.viewUpdates, 1);
    // The wait cursor around the dialog (the description load showed it before).
    ASSERT_GE(bench.ui.waitCursorChanges.size(), 2u);
    EXPECT_EQ(std::vector<bool>(bench.ui.waitCursorChanges.end() - 2, bench.ui.waitCursorChanges.end()),
              (std::vector<bool>{true, false}));

    // Nothing changed: no task runs and nothing is sent.
    bench.recorder.sent.clear();
    // A write with no change still succeeds, but opens no second wait dialog.
    ASSERT_TRUE(bench.doc.WriteChanges(TreeScope::WholeTree));
    EXPECT_EQ(bench.frontEnd.waitDialogs.size(), 1u);
    EXPECT_TRUE(bench.recorder.sent.empty());

    // One edit: exactly that parameter goes to the module.
    ASSERT_TRUE(bench.named("Rs.dL").SetValue("25"));
    ASSERT_TRUE(bench.doc.WriteChanges(TreeScope::WholeTree));
    // Only the one changed parameter is written, so the range is a single step.
    EXPECT_EQ(bench.frontEnd.progressRanges.back(), 1);
    ASSERT_EQ(bench.recorder.frames().size(), 1u);
    // The frame is identified by the hash of the parameter's name.
    EXPECT_EQ(bench.recorder.frames().front().hash, hash_name("Rs.dL"));
    EXPECT_EQ(bench.module.parameters().find("Rs.dL")->value, Bytes{25});
    EXPECT_EQ(bench.frontEnd.waitDialogs,
              (std::vector<OperationCode>{OperationCode::ReadAll, OperationCode::WriteChanges}));
}

// A model that restarts after each write (KQ-13) is not restarted by a write of no change:
// the person is told there was nothing to write, the line stays quiet, and the empty write
// is the document's last outcome.
TEST(Document, SavingChangesWithNothingChangedWritesNothingAndSendsNoInit) {
    constexpr int kKq13 = 12;
    // Both scopes are tried. With the root selected, the selected branch covers the whole tree.
    for (const TreeScope scope : {TreeScope::WholeTree, TreeScope::SelectedBranch}) {
        DocumentBench bench(kKq13);
        ASSERT_TRUE(bench.doc.OnNewDocument());
        ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
        bench.doc.selectedElement = bench.doc.rootBranch();
        bench.recorder.sent.clear();
        bench.ui.messages.clear();

        ASSERT_TRUE(bench.doc.WriteChanges(scope));
        EXPECT_TRUE(bench.recorder.sent.empty());
        EXPECT_EQ(bench.module.restarts(), 0);
        // Only the read's dialog was shown. The empty write opened none.
        EXPECT_EQ(bench.frontEnd.waitDialogs, std::vector<OperationCode>{OperationCode::ReadAll});
        ASSERT_EQ(bench.ui.messages.size(), 1u);
        EXPECT_EQ(bench.ui.messages[0].text, Text("IDS_NOTHING_TO_WRITE"));
        ASSERT_TRUE(bench.doc.lastOutcome());
        // The outcome is recorded with all counts zero and no INIT, so it reports the empty write.
        EXPECT_EQ(bench.doc.lastOutcome()->counts, ExchangeCounts{});
        EXPECT_FALSE(bench.doc.lastOutcome()->initSent);

        // With a change the model's restart follows the write, as before.
        ASSERT_TRUE(bench.named("t.Ms").SetValue("200"));
        ASSERT_TRUE(bench.doc.WriteChanges(scope));
        // Once a value has changed, the write is followed by exactly one INIT frame.
        EXPECT_EQ(bench.recorder.framesWithHash(hash_name("INIT")), 1u);
    }
}

TEST(Document, MissingTreeOrBranchIsToldAndNothingRuns) {
    DocumentBench bench;
    // Before OnNewDocument there is no tree, so the read is refused.
    EXPECT_FALSE(bench.doc.ReadAll(TreeScope::WholeTree));
    ASSERT_TRUE(bench.doc.OnNewDocument());
    EXPECT_FALSE(bench.doc.Compare(TreeScope::SelectedBranch));  // nothing selected
    // The service parameters are an element but not a branch, so a selected-branch operation is
    // refused.
    bench.doc.selectedElement = &bench.doc.serviceParameters();  // an element, not a branch
    EXPECT_FALSE(bench.doc.WriteAll(TreeScope::SelectedBranch));

    // Each refusal gives one error message, in call order, and no wait dialog is opened.
    ASSERT_EQ(bench.ui.messages.size(), 3u);
    EXPECT_EQ(bench.ui.messages[0].text, "No tree selected");
    EXPECT_EQ(bench.ui.messages[1].text, "No branch selected");
    EXPECT_EQ(bench.ui.messages[2].text, "No branch selected");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(bench.frontEnd.waitDialogs.empty());

    // A branch selected: the operation covers only it.
    DescBranch* branch = bench.doc.rootBranch()->subBranches().front().get();
    bench.doc.selectedElement = branch;
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::SelectedBranch));
    // With a branch selected, the progress range counts only that branch's parameters.
    EXPECT_EQ(bench.frontEnd.progressRanges.back(), parameterCount(*branch));
}

TEST(Document, CompareWithoutDifferences) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
    ASSERT_TRUE(bench.doc.Compare(TreeScope::WholeTree));
    // After a full read the document matches the module. The comparison finds nothing and reports
    // this as information.
    EXPECT_EQ(bench.doc.compareReport().differences(), 0);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, "No difference found");
    EXPECT_EQ(bench.ui.messages[0].caption, "Comparison result");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Information);
}

TEST(Document, CompareListsTheFirstTenOfTwelveDifferences) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
    // Twelve readable parameters changed in the document only, in tree order.
    std::vector<Parameter*> changed;
    DocumentBench::visit(*bench.doc.rootBranch(), [&](Parameter& p) {
        // Only parameters without an error text, with a non-negative data index and with a value
        // are taken. The "x" prefix changes only the document's copy, so the module still holds
        // the value without it.
        if (changed.size() < 12 && p.errorText.empty() && p.dataIndex >= 0 && p.valueText != "no data") {
            p.valueText = "x" + p.valueText;
            changed.push_back(&p);
        }
    });
    ASSERT_EQ(changed.size(), 12u);
    // The module's value is the document's value without the added "x".
    const std::string firstModuleValue = changed[0]->valueText.substr(1);

    ASSERT_TRUE(bench.doc.Compare(TreeScope::WholeTree));
    EXPECT_EQ(bench.doc.compareReport().differences(), 12);
    const std::string report = bench.ui.messages.back().text;
    // rfind(..., 0) == 0 checks that the report begins with the heading and the first entry.
    EXPECT_EQ(
        report.rfind("Differences: 12(only the first 10 are shown):\n1. Parameter '" + changed[0]->name + "' (", 0), 0u)
        << report;
    // The entries' lines end as the table's texts do (CR LF); the heading's with LF.
    EXPECT_NE(report.find("\r\n10. Parameter '" + changed[9]->name + "' ("), std::string::npos);
    EXPECT_EQ(report.find("11. Parameter"), std::string::npos);
    EXPECT_NE(report.find("configuration: value = x" + firstModuleValue +
                          ", user = unknown\r\ndevice: value = " + firstModuleValue + ", user = unknown"),
              std::string::npos)
        << report;
    // Only the listed parameters get the device value as their error text. The eleventh and
    // twelfth are counted but left unmarked.
    EXPECT_EQ(changed[0]->errorText, "Device value '" + firstModuleValue + "', user = unknown");
    EXPECT_EQ(changed[9]->errorText.rfind("Device value '", 0), 0u);
    EXPECT_EQ(changed[10]->errorText, "");
    EXPECT_EQ(changed[11]->errorText, "");
    EXPECT_EQ(changed[0]->valueText, "x" + firstModuleValue);  // a comparison changes no value
}

TEST(Document, CompareCountsAnOwnerDifferenceButNotAFailedRead) {
    DocumentBench bench;
    // With attributes switched on, the comparison also checks who owns a parameter.
    bench.ui.switches[OptionSwitch::SendAttributes] = true;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));

    Parameter& owned = bench.named("Rs.dL");
    ASSERT_EQ(owned.manufacturerOwned, 0);
    // The owner is changed only in the document, so this parameter differs in its user and not in
    // its value.
    owned.manufacturerOwned = 1;
    // An index the module does not have: its read fails with the module's reason.
    Parameter* indexed = nullptr;
    DocumentBench::visit(*bench.doc.rootBranch(), [&](Parameter& p) {
        if (!indexed && p.indexed) indexed = &p;
    });
    ASSERT_NE(indexed, nullptr);
    // With a data index of 200 the module has no such entry. The read fails, and the error text
    // holds the module's reason instead of a device value, so it is not counted as a difference.
    indexed->dataIndex = 200;

    ASSERT_TRUE(bench.doc.Compare(TreeScope::WholeTree));
    EXPECT_EQ(bench.doc.compareReport().differences(), 1);
    EXPECT_EQ(owned.errorText, "Device value '" + owned.valueText + "', user = unknown");
    EXPECT_NE(
        bench.ui.messages.back().text.find("user = Company\r\ndevice: value = " + owned.valueText + ", user = unknown"),
        std::string::npos);
    EXPECT_FALSE(indexed->errorText.empty());
    EXPECT_EQ(indexed->errorText.rfind("Device value", 0), std::string::npos);
}

TEST(Document, InitAskedFirstAndSentOnlyOnYes) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    // The answer is queued before the call. "No" leaves the line quiet, and the question itself is
    // the only message.
    bench.ui.answers = {MessageAnswer::No};
    bench.doc.SendInitWithConfirmation();
    EXPECT_EQ(bench.recorder.framesWithHash(hash_name("INIT")), 0u);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(bench.ui.messages[0].buttons, MessageButtons::YesNo);

    bench.ui.answers = {MessageAnswer::Yes};
    bench.doc.SendInitWithConfirmation();
    EXPECT_EQ(bench.recorder.framesWithHash(hash_name("INIT")), 1u);
    // After "Yes", the INIT is sent without any further message.
    EXPECT_EQ(bench.ui.messages.size(), 2u);  // the question only
}

// A port closed since its last use (the module restarted, the adapter replugged): the
// check opens it again instead of reporting the module gone.
TEST(Document, CheckConnectionOpensAPortThatBecameUnusable) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    // The line is closed and the last exchange is set to failed, as they would be after a module
    // restart.
    bench.doc.link().CloseLine();
    ASSERT_FALSE(bench.doc.link().portUsable());
    bench.doc.link().lastExchange = ParameterLink::LastExchange::Failed;
    bench.doc.CheckConnectionCommand();
    // The port was opened again and one dev request was answered, so the check ends with an
    // information message instead of reporting that the module is missing.
    ASSERT_EQ(bench.ui.messages.size(), 1u) << bench.ui.messages[0].text;
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(bench.recorder.framesWithHash(hash_name("dev")), 1u);
    EXPECT_TRUE(bench.doc.link().portUsable());
    // The status bar's "last exchange" follows the check.
    EXPECT_EQ(bench.doc.link().lastExchange.load(), ParameterLink::LastExchange::Worked);
}

TEST(Document, ApplyCopiesTheModuleNetworkSettingsOnlyAfterTheDialogSaidSo) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    ASSERT_NE(bench.doc.networkBranch(), nullptr);
    DescBranch& network = *bench.doc.networkBranch();
    network.SetParameterText("bPS", "19200");
    network.SetParameterText("Addr", "42");
    network.SetParameterText("Sbit", "2");
    // LEn holds no data, so its current value in the program is kept to check that it stays
    // unchanged.
    network.FindParameter("LEn")->valueText = Text("IDS_NODATA");
    NetRS485prg& program = bench.doc.networkSettings();
    const std::string dataBitsBefore = program.GetParameterText("LEn");

    bench.frontEnd.applyDialogAnswer = false;
    // When the dialog is declined, nothing is copied and the program keeps its earlier 9600.
    bench.doc.ApplyNetworkSettings();
    EXPECT_EQ(program.GetParameterText("bPS"), "9600");

    bench.frontEnd.applyDialogAnswer = true;
    bench.doc.ApplyNetworkSettings();
    EXPECT_EQ(bench.frontEnd.applyDialogs, 2);
    EXPECT_EQ(program.GetParameterText("bPS"), "19200");
    EXPECT_EQ(program.GetParameterText("Addr"), "42");
    EXPECT_EQ(program.GetParameterText("Sbit"), "2");
    // The three new values are copied. The no-data value is skipped.
    EXPECT_EQ(program.GetParameterText("LEn"), dataBitsBefore);  // "no data" is not copied
    // The port was opened anew with them.
    EXPECT_EQ(bench.doc.session().lineSettings().baudRate, 19200u);
    // Only the accepted apply redraws the views, so two dialogs give one update.
    EXPECT_EQ(bench.frontEnd.viewUpdates, 1);
}

TEST(Document, ShowIndexesAndInstantRecordingAreKeptAcrossRunsReadWhenOpenIsNot) {
    DocumentBench bench;
    bench.doc.ToggleShowIndexes();
    bench.doc.ToggleInstantRecording();
    bench.doc.ToggleReadWhenOpen();
    EXPECT_TRUE(bench.ui.option(OptionSwitch::ShowIndexes));
    EXPECT_TRUE(bench.ui.option(OptionSwitch::ReadWhenOpen));
    // Of the three toggles, only Show indexes causes a redraw.
    EXPECT_EQ(bench.frontEnd.viewUpdates, 1);  // Show indexes redraws the views

    test::SwitchingUserInterface nextRun;
    test::ScriptedFrontEnd nextFrontEnd;
    // A fresh interface and front end stand for the next run. RestoreOptionSwitches reads back
    // what the first document kept.
    CPlimoDoc next(nextRun, nextFrontEnd);
    next.RestoreOptionSwitches();
    EXPECT_TRUE(nextRun.option(OptionSwitch::ShowIndexes));
    EXPECT_TRUE(nextRun.option(OptionSwitch::InstantRecording));
    EXPECT_FALSE(nextRun.option(OptionSwitch::ReadWhenOpen));

    // Turning the switch off again is also kept, so the next run restores it as off.
    bench.doc.ToggleShowIndexes();
    next.RestoreOptionSwitches();
    EXPECT_FALSE(nextRun.option(OptionSwitch::ShowIndexes));
}

TEST(Document, StartUpWithoutAModuleOffersTheConnectionDialog) {
    DocumentBench bench;
    // Together these leave no working link at start-up.
    bench.line.adapterNeeded = kAdapterZk7;  // nobody answers in the mode the link starts in
    bench.line.openResult = -1;              // nor could the port be opened
    bench.frontEnd.exitInConnectionDialog = true;
    // Exiting in the connection dialog makes StartUp fail, requests an exit and leaves no document
    // to open.
    EXPECT_FALSE(bench.doc.StartUp());
    EXPECT_EQ(bench.frontEnd.connectionDialogs, 1);
    EXPECT_TRUE(bench.doc.exitRequested());
    EXPECT_FALSE(bench.ui.option(OptionSwitch::ReadWhenOpen));
    EXPECT_FALSE(bench.doc.OnNewDocument());
}

TEST(Document, StartUpOnTheCommandLine) {
    struct Case {
        std::uint8_t mode;
        bool readWhenOpen;
        bool exitRequested;
    };
    // In command-line mode no connection dialog is shown. Mode 0 reads when opening,
    // kModeAutoreadOff does not, and kModeTest reads and then asks to exit.
    for (const Case& c : {Case{0, true, false}, Case{kModeAutoreadOff, false, false}, Case{kModeTest, true, true}}) {
        DocumentBench bench;
        bench.doc.setup().commandLine.options = kOptCommandLineMode;
        bench.doc.setup().commandLine.mode = c.mode;
        EXPECT_TRUE(bench.doc.StartUp());
        EXPECT_EQ(bench.frontEnd.connectionDialogs, 0);
        EXPECT_EQ(bench.ui.option(OptionSwitch::ReadWhenOpen), c.readWhenOpen) << int(c.mode);
        EXPECT_EQ(bench.doc.exitRequested(), c.exitRequested) << int(c.mode);
    }
}

}  // namespace
}  // namespace vantor
