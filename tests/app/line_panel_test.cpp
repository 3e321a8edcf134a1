// The line panel of the desktop program against a virtual line of three modules: Find
// modules lists exactly them, and choosing one makes it the document's module (the
// program's address, the model's tree, read at once with "Read when open").

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/gui_user_interface.h"
#include "app/main_window.h"
#include "support/document_bench.h"
#include "support/run_program.h"
#include "support/shot_path.h"
#include "support/temporary_folder.h"
#include "view/line_panel.h"

namespace vantor {
namespace {

constexpr int kKq08 = 7;

class LinePanelWindow : public ::testing::Test {
protected:
    LinePanelWindow() {
        // The program's port is the line's, as the person's settings would hold it.
        std::filesystem::create_directories(home.path() + "/LUMEKO");
        std::ofstream(home.path() + "/LUMEKO/Vantor.ini") << "[General]\nport_path=" << line.readLine() << "\n";
        doc = std::make_unique<CPlimoDoc>(ui, frontEnd, test::benchDocumentSetup());
        doc->description().descriptionFile = VANTOR_BIN_DIR "/vantor.dat";
        doc->session().setModel(kKq08);
        doc->OnNewDocument();
        window = std::make_unique<gui::MainWindow>(*doc, ui);
        window->resize(900, 500);
        window->linePanel().show();
        window->show();
    }
    ~LinePanelWindow() override {
        doc->device().StopThreads();
        std::filesystem::remove_all(folder.toStdString());
    }

    // Runs `job`, which shows the job dialog, until the job has ended; then keeps the
    // dialog's picture as `shot` (when given) and closes it. The rows it ended with.
    std::vector<std::string> finishJob(const std::function<void()>& job, const QString& shot = {}) {
        std::vector<std::string> rows;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<gui::LineJobDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->running()) return;
            const QStandardItemModel& shown = dialog->rows();
            for (int row = 0; row < shown.rowCount(); ++row)
                rows.push_back(
                    QString("%1 %2 %3")
                        .arg(shown.item(row, 0)->text(), shown.item(row, 1)->text(), shown.item(row, 2)->text())
                        .toStdString());
            rows.push_back(dialog->endText().toStdString());
            if (!shot.isEmpty()) dialog->grab().save(test::shotPath(shot));
            dialog->reject();
        });
        poll.start();
        job();
        return rows;
    }

    test::BackgroundProgram line{"vantor-sim",
                                 {"--pty", "--module", "KQ-16@3", "--module", "KQ-08@16", "--module", "KQ-01@40"}};
    test::TemporaryConfigHome home;
    test::ScriptedFrontEnd frontEnd;
    gui::GuiUserInterface ui;
    std::unique_ptr<CPlimoDoc> doc;
    std::unique_ptr<gui::MainWindow> window;
    const QString folder = QString::fromStdString(test::temporaryPath("line-panel"));
};

TEST_F(LinePanelWindow, FindListsTheLineAndAChosenModuleBecomesTheDocuments) {
    const std::string port = doc->networkSettings().GetParameterText("Port");
    ASSERT_EQ(test::runProgram("vantorctl", {"set", "--port", port, "--addr", "40", "CHAr*", "PUMP"}).status, 0);
    gui::LinePanel& panel = window->linePanel();
    panel.setRange(1, 42);
    panel.findModules();
    std::vector<std::pair<int, std::string>> found;
    for (const FoundModule& module : panel.modules()) found.emplace_back(module.address, module.modelText());
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{3, "KQ-16"}, {16, "KQ-08"}, {40, "KQ-01"}}));
    EXPECT_EQ(panel.stateText(), "");
    // Network name and state: the KQ-08 at 16 is the one the document already holds.
    QAbstractItemModel& rows = *panel.table().model();
    std::vector<std::string> shown;
    for (int row = 0; row < rows.rowCount(); ++row)
        shown.push_back(QString("%1|%2")
                            .arg(rows.index(row, 3).data().toString(), rows.index(row, 4).data().toString())
                            .toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"    |found", "    |in the document", "PUMP|found"}));
    // The walk leaves the link as it found it.
    EXPECT_EQ(doc->link().frames().baseAddress, 16);
    EXPECT_EQ(doc->device().session().model(), kKq08);

    ui.setOption(OptionSwitch::ReadWhenOpen, true);
    QTableView& table = panel.table();
    emit table.activated(table.model()->index(0, 0));
    EXPECT_EQ(doc->treeModel(), test::kKq16);
    EXPECT_EQ(doc->networkSettings().GetParameterText("Addr"), "3");
    EXPECT_EQ(frontEnd.waitDialogs, std::vector<OperationCode>{OperationCode::ReadAll});
    ASSERT_TRUE(doc->lastOutcome());
    EXPECT_EQ(doc->lastOutcome()->counts.failed, 0);
    EXPECT_EQ(table.model()->index(0, 4).data().toString(), "in the document");
    panel.grab().save(test::shotPath("vantor_line_panel"));
}

// Backup, audit and restore from the panel: the same jobs as vantorctl's, each under its
// dialog, the rows its summary; the document's own port works again afterwards.
TEST_F(LinePanelWindow, TheLineIsBackedUpAuditedAndRestoredFromThePanel) {
    gui::LinePanel& panel = window->linePanel();
    panel.setRange(1, 42);
    EXPECT_EQ(finishJob([&] { panel.backUpLine(folder); }),
              (std::vector<std::string>{"3 KQ-16 saved", "16 KQ-08 saved", "40 KQ-01 saved",
                                        "Done: every module went well."}));
    EXPECT_TRUE(std::filesystem::exists(folder.toStdString() + "/16-KQ-08.toml"));

    const std::string port = doc->networkSettings().GetParameterText("Port");
    ASSERT_EQ(test::runProgram("vantorctl", {"set", "--port", port, "--addr", "3", "FLt:1", "0.75"}).status, 0);
    EXPECT_EQ(finishJob([&] { panel.auditLine(folder); }),
              (std::vector<std::string>{"3 KQ-16 FLt:1  0.500  0.750",
                                        "Done, but not every module went well: see the rows."}));
    EXPECT_EQ(finishJob([&] { panel.restoreLine(folder); }, "vantor_line_restored"),
              (std::vector<std::string>{"3 KQ-16 restored, 1 parameter written", "16 KQ-08 restored, nothing differed",
                                        "40 KQ-01 restored, nothing differed", "Done: every module went well."}));
    EXPECT_EQ(finishJob([&] { panel.auditLine(folder); }),
              std::vector<std::string>{"Done: nothing drifted since the backup."});

    // One module of the found ones, by its row's context menu.
    panel.findModules();
    const QString saved = folder + "/16.toml";
    EXPECT_EQ(finishJob([&] { panel.saveModule(1, saved); }),
              (std::vector<std::string>{"16 KQ-08 saved to " + saved.toStdString(), "Done: every module went well."}));
    ASSERT_EQ(test::runProgram("vantorctl", {"set", "--port", port, "--addr", "16", "FLt", "2"}).status, 0);
    EXPECT_EQ(finishJob([&] { panel.compareModule(1, saved); }),
              (std::vector<std::string>{"16 KQ-08 FLt  1.000  2.000", "1 parameter differs: file, then module."}));
    EXPECT_EQ(finishJob([&] { panel.compareModule(0, saved); }),
              (std::vector<std::string>{"3 KQ-16 16.toml holds a configuration of KQ-08",
                                        "Done, but not every module went well: see the rows."}));

    ASSERT_TRUE(doc->ReadAll(TreeScope::WholeTree));
    EXPECT_EQ(doc->lastOutcome()->counts.failed, 0);
}

}  // namespace
}  // namespace vantor
