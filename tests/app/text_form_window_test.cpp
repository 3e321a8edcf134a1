// The desktop program with the text form of a configuration: File > Open offers both
// forms, a text opens as a document whose values the view shows, and Save As writes
// the form its type filter names.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <regex>

#include "app/gui_user_interface.h"
#include "app/main_window.h"
#include "document/configuration_file.h"
#include "support/document_bench.h"
#include "support/run_program.h"
#include "support/shot_path.h"
#include "support/temporary_folder.h"
#include "view/parameter_view.h"

namespace vantor {
namespace {

using gui::MainWindow;
using gui::MenuPlace;

constexpr int kOpen = 1, kSaveAs = 3;  // in the File menu

class TextFormWindow : public test::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        bench.doc.OnNewDocument();
        ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
        window = std::make_unique<MainWindow>(bench.doc, ui);
        view = new gui::ParameterView(bench.doc, ui);
        window->setCentralView(view);
        QObject::connect(window.get(), &MainWindow::documentReplaced, view, &gui::ParameterView::fill);
        view->fill();
    }

    // Runs `command` of the File menu; `inDialog` gets the file dialog it opens.
    void runWithDialog(int command, const std::function<void(QFileDialog&)>& inDialog) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inDialog(*dialog);
        });
        window->menu(MenuPlace::File)->actions().at(command)->trigger();
        EXPECT_TRUE(seen);
    }

    // Whether the view shows `text` in any row.
    bool viewShows(const QString& text) const {
        const QAbstractItemModel& rows = *view->tree().model();
        std::function<bool(const QModelIndex&)> below = [&](const QModelIndex& parent) {
            for (int row = 0; row < rows.rowCount(parent); ++row) {
                for (int column = 0; column < rows.columnCount(parent); ++column)
                    if (rows.index(row, column, parent).data().toString() == text) return true;
                if (below(rows.index(row, 0, parent))) return true;
            }
            return false;
        };
        return below({});
    }

    test::DocumentBench bench;
    gui::GuiUserInterface ui;
    std::unique_ptr<MainWindow> window;
    gui::ParameterView* view = nullptr;
};

TEST_F(TextFormWindow, OpenOffersBothFormsAndATextOpensAsADocument) {
    const QString text = QString::fromStdString(path("line4.toml"));
    ASSERT_TRUE(window->saveFileAs(text));  // the name asks for the text form
    std::string saved = test::readWholeFile(text.toStdString());
    ASSERT_EQ(FormOfConfiguration(saved), ConfigurationForm::Text);
    writeFile("line4.toml",
              std::regex_replace(saved, std::regex("\n\"FLt:1\" = \"0.500\""), "\n\"FLt:1\" = \"7.250\""));

    window->show();
    runWithDialog(kOpen, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList({"Configurations (*.vantor *.toml)", "Configuration files (*.vantor)",
                               "Configuration texts (*.toml)"}));
        dialog.setDirectory(QString::fromStdString(folder_.string()));
        dialog.grab().save(test::shotPath("vantor_open_both_forms"));
        dialog.selectFile(text);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(bench.doc.pathName(), text.toStdString());
    EXPECT_TRUE(bench.doc.holdsTextForm());
    EXPECT_TRUE(viewShows("7.250"));
    window->grab().save(test::shotPath("vantor_text_form_opened"));
}

TEST_F(TextFormWindow, SaveAsWritesTheFormOfTheChosenFilter) {
    writeFile("plant.toml", "[vantor]\nmodel = \"KQ-16\"\n[\"Network parameters\"]\n\"Rs.dL\" = \"7\"\n");
    ASSERT_TRUE(window->openFile(QString::fromStdString(path("plant.toml"))));
    // A text stays a text: the dialog starts at its filter.
    runWithDialog(kSaveAs, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.selectedNameFilter(), "Configuration texts (*.toml)");
        dialog.selectFile(QString::fromStdString(path("plant.toml")));
        dialog.selectNameFilter("Configuration files (*.vantor)");
        emit dialog.filterSelected("Configuration files (*.vantor)");
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(path("plant.vantor"))});
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::string binary = test::readWholeFile(path("plant.vantor"));
    ASSERT_FALSE(binary.empty()) << "the name follows the filter";
    EXPECT_EQ(FormOfConfiguration(binary), ConfigurationForm::Binary);

    // The document is that file now: a Save writes the binary form again.
    EXPECT_EQ(bench.doc.pathName(), path("plant.vantor"));
    EXPECT_FALSE(bench.doc.holdsTextForm());
    ASSERT_TRUE(window->saveFileAs(QString::fromStdString(path("plant.vantor"))));
    EXPECT_EQ(FormOfConfiguration(test::readWholeFile(path("plant.vantor"))), ConfigurationForm::Binary);
}

}  // namespace
}  // namespace vantor
