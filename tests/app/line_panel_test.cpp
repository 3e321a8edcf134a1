// The line panel of the desktop program against a virtual line of three modules: Find
// modules lists exactly them, and choosing one makes it the document's module (the
// program's address, the model's tree, read at once with "Read when open").

#include <gtest/gtest.h>

#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/gui_user_interface.h"
#include "app/main_window.h"
#include "support/document_bench.h"
#include "support/run_program.h"
#include "support/shot_path.h"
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
    ~LinePanelWindow() override { doc->device().StopThreads(); }

    test::BackgroundProgram line{"vantor-sim",
                                 {"--pty", "--module", "KQ-16@3", "--module", "KQ-08@16", "--module", "KQ-01@40"}};
    test::TemporaryConfigHome home;
    test::ScriptedFrontEnd frontEnd;
    gui::GuiUserInterface ui;
    std::unique_ptr<CPlimoDoc> doc;
    std::unique_ptr<gui::MainWindow> window;
};

TEST_F(LinePanelWindow, FindListsTheLineAndAChosenModuleBecomesTheDocuments) {
    gui::LinePanel& panel = window->linePanel();
    panel.setRange(1, 42);
    panel.findModules();
    std::vector<std::pair<int, std::string>> found;
    for (const FoundModule& module : panel.modules()) found.emplace_back(module.address, module.modelText());
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{3, "KQ-16"}, {16, "KQ-08"}, {40, "KQ-01"}}));
    EXPECT_EQ(panel.stateText(), "");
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
    EXPECT_EQ(table.model()->index(0, 3).data().toString(), "in the document");
    panel.grab().save(test::shotPath("vantor_line_panel"));
}

}  // namespace
}  // namespace vantor
