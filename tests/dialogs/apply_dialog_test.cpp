/*
 * Tests of the APLY confirmation dialog on the in-process virtual module: the settings it shows,
 * the frame its OK sends and to which address, and what the document does with its answer
 * afterwards. ApplyBench opens a new document and reads the network branch from the module, so the
 * dialog has real values to show. writeBaudRate stages a rate that the module only takes on with
 * APLY. The bench clears the recorder after each setup exchange, so recorder.sent and applyFrames
 * see only what the dialog itself sends. The helpers find the dialog's children by object name, so
 * they depend on the names the dialog gives them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "dialog_bench.h"
#include "dialogs/apply_dialog.h"
#include "protocol/frame.h"
#include "protocol/name_hash.h"
#include "support/document_bench.h"
#include "text/texts.h"

namespace vantor {
namespace {

using gui::ApplyDialog;

constexpr int kKq08 = 7;
constexpr int kKq22 = 20;
constexpr int kModuleAddress = 16;

// Settings read into the tree when the bench is built; a name the model's network branch lacks is
// skipped, because FindParameter then gives null.
const char* const kNetworkNames[] = {"bPS", "LEn", "PrtY", "Sbit", "A.Len", "Addr"};

// A document on the virtual module with the module's network settings read into the tree.
struct ApplyBench : test::DocumentBench {
    // OnNewDocument must come first: the network branch being read belongs to the new document.
    // Each read must return 0, or the dialog would show values that did not come from the module.
    explicit ApplyBench(int model = test::kKq16) : DocumentBench(model) {
        EXPECT_TRUE(doc.OnNewDocument());
        for (const char* name : kNetworkNames) {
            if (Parameter* setting = doc.networkBranch()->FindParameter(name)) {
                EXPECT_EQ(doc.link().ReadParameter(*setting, false), 0) << name;
            }
        }
        // Starting from an empty recorder means that every frame found later was sent by the
        // dialog.
        recorder.sent.clear();
    }

    // The module gets a new baud rate that waits for APLY.
    void writeBaudRate(const char* baud) {
        Parameter& rate = *doc.networkBranch()->FindParameter("bPS");
        ASSERT_TRUE(rate.SetValue(baud));
        // The write must return 0. The module's line rate is unchanged until APLY arrives, which
        // the OK test checks through module.settings().
        ASSERT_EQ(doc.link().WriteParameter(rate, 1), 0);
        recorder.sent.clear();
    }

    std::vector<ReceivedFrame> applyFrames() const {
        std::vector<ReceivedFrame> frames = recorder.frames();
        // Only frames whose hash is that of "APLY" are kept, so reads and writes of other
        // parameters never count as apply frames.
        std::erase_if(frames, [](const ReceivedFrame& frame) { return frame.hash != hash_name("APLY"); });
        return frames;
    }
};

QString settingsShown(const ApplyDialog& dialog) { return dialog.findChild<QLabel*>("settings")->text(); }
QCheckBox& box(const ApplyDialog& dialog, const char* name) { return *dialog.findChild<QCheckBox*>(name); }
void clickOk(const ApplyDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST(ApplyDialog, ShowsTheTextsAndTheModuleSettingsWithDataBitsOnlyWhereTheModelHasThem) {
    struct Case {
        int model;
        const char* settings;
    };
    // One line per setting, in order; the kKq08 case has no "Data bits" line because that model
    // has no such setting.
    const Case cases[] = {
        {test::kKq16, "Baud rate: 9600\nData bits: 8\nParity: none\nStop bits: 1\nAddress bits: 8\nAddress: 16"},
        {kKq08, "Baud rate: 9600\nParity: none\nStop bits: 1\nAddress bits: 8\nAddress: 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ApplyBench bench(c.model);
        ApplyDialog dialog(bench.doc);
        EXPECT_EQ(settingsShown(dialog), c.settings);
        EXPECT_EQ(dialog.windowTitle(), "New network settings");
        EXPECT_EQ(box(dialog, "changeProgram").text(), "Change network settings of Configurator");
        EXPECT_TRUE(box(dialog, "changeProgram").isChecked());
        EXPECT_EQ(box(dialog, "broadcast").text(), "Run APLY as a broadcast command");
        EXPECT_FALSE(box(dialog, "broadcast").isChecked());
        // The loop builds one dialog per model; the screenshot is taken only once, for kKq16.
        if (c.model == test::kKq16) {
            dialog.show();
            test::saveShot(dialog, "apply_dialog");
        }
    }
}

TEST(ApplyDialog, WithoutADeviceModelSaysSoAndOkSendsNothing) {
    // A bench on which OnNewDocument never ran, so there is no device model: the label shows the
    // text instead of settings, and OK still accepts without sending a frame.
    test::DocumentBench bench;  // no document yet: no device model, no network branch
    ApplyDialog dialog(bench.doc);
    EXPECT_EQ(settingsShown(dialog).toStdString(), Text("IDS_STRING320"));
    dialog.show();
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(bench.recorder.sent.empty());
}

TEST(ApplyDialog, OkSendsApplyToTheModuleOrToAddress255AndKeepsTheAddressOffset) {
    struct Case {
        bool broadcast;
        int address;
    };
    // Without broadcast the frame goes to the module's address, 16; with broadcast it goes to 255.
    for (const Case c : {Case{false, kModuleAddress}, Case{true, 255}}) {
        SCOPED_TRACE(c.broadcast);
        ApplyBench bench;
        bench.writeBaudRate("19200");
        ApplyDialog dialog(bench.doc);
        dialog.show();
        box(dialog, "broadcast").setChecked(c.broadcast);
        clickOk(dialog);

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const std::vector<ReceivedFrame> frames = bench.applyFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].address(8), c.address);
        EXPECT_FALSE(frames[0].requestBit());  // a write
        // The offset is 0 in both cases, so a broadcast leaves the apply parameter's offset as it
        // found it; the next test checks this with a non-zero offset.
        EXPECT_EQ(bench.doc.deviceModel()->GetApplyParameter().addressOffset, 0);
        EXPECT_EQ(bench.module.settings().line.baud, 19200);  // the module took it
        EXPECT_TRUE(bench.ui.messages.empty());
    }
}

TEST(ApplyDialog, ABroadcastRestoresAnOffsetTheApplyParameterHadBefore) {
    ApplyBench bench;
    // An offset of 3 set beforehand must read 3 again after the broadcast to 255, so the dialog
    // restores it rather than setting it to 0.
    bench.doc.deviceModel()->GetApplyParameter().addressOffset = 3;
    ApplyDialog dialog(bench.doc);
    dialog.show();
    box(dialog, "broadcast").setChecked(true);
    clickOk(dialog);
    ASSERT_EQ(bench.applyFrames().size(), 1u);
    EXPECT_EQ(bench.applyFrames()[0].address(8), 255);
    EXPECT_EQ(bench.doc.deviceModel()->GetApplyParameter().addressOffset, 3);
}

TEST(ApplyDialog, CancelSendsNothing) {
    ApplyBench bench;
    ApplyDialog dialog(bench.doc);
    dialog.show();
    // Cancel rejects. Because the bench cleared the recorder, an empty list proves that no frame
    // at all went out.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(bench.recorder.sent.empty());
}

// The document's APLY command as the desktop program runs it: the dialog, then the
// document's copy when the dialog said so.
TEST(ApplyDialog, WithTheBoxTheProgramFollowsTheModuleSkippingNoDataWithoutItNothingChanges) {
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        ApplyBench bench;
        bench.writeBaudRate("19200");
        // Addr's tree value becomes the no-data text. With follow set, the program's address must
        // still equal addressBefore, so a no-data value is not copied.
        bench.doc.networkBranch()->FindParameter("Addr")->valueText = Text("IDS_NODATA");
        NetRS485prg& program = bench.doc.networkSettings();
        const std::string addressBefore = program.GetParameterText("Addr");
        ASSERT_EQ(program.GetParameterText("bPS"), "9600");

        ApplyDialog dialog(bench.doc);
        dialog.show();
        box(dialog, "changeProgram").setChecked(follow);
        clickOk(dialog);
        EXPECT_EQ(program.GetParameterText("bPS"), "9600");  // the dialog itself copies nothing
        // The test passes the dialog's answer to the front end by hand, as the desktop program
        // does; the document's ApplyNetworkSettings then runs with that answer.
        bench.frontEnd.applyDialogAnswer = dialog.result() == QDialog::Accepted && dialog.changeProgramSettings();
        bench.doc.ApplyNetworkSettings();

        EXPECT_EQ(program.GetParameterText("bPS"), follow ? "19200" : "9600");
        EXPECT_EQ(bench.doc.session().lineSettings().baudRate, follow ? 19200u : 9600u);
        EXPECT_EQ(program.GetParameterText("Addr"), addressBefore);
        // Following the module keeps the program talking to it.
        Parameter& address = bench.named("Addr");
        // After following, the session runs at 19200 like the module, so a read of Addr succeeds;
        // without following it stays at 9600 and the read fails.
        EXPECT_EQ(bench.doc.link().ReadParameter(address, false) == 0, follow);
    }
}

// APLY's reply is not checked (the module restarts its line), so what fails is the
// sending: here the port is no longer usable.
TEST(ApplyDialog, AFailedApplyIsReportedAndKeepsTheDialogOpenOnlyWhereTheModelSaysSo) {
    struct Case {
        int model;
        bool reported;
    };
    for (const Case c : {Case{kKq22, true}, Case{test::kKq16, false}}) {
        SCOPED_TRACE(c.model);
        ApplyBench bench(c.model);
        // Closing the recorder's port first makes the send fail, so nothing is recorded.
        ASSERT_EQ(bench.recorder.Close(), 0);
        ApplyDialog dialog(bench.doc);
        dialog.show();
        clickOk(dialog);

        EXPECT_TRUE(bench.recorder.sent.empty());
        // For a model that reports the failure, there is one error message and the dialog stays
        // open; otherwise the dialog closes as accepted without a message.
        if (c.reported) {
            ASSERT_EQ(bench.ui.messages.size(), 1u);
            EXPECT_EQ(bench.ui.messages[0].text, "Serial port opening error");
            EXPECT_EQ(bench.ui.messages[0].caption, "");  // the application title
            EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Error);
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(bench.ui.messages.empty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

}  // namespace
}  // namespace vantor
