/*
 * Tests a settings table view over a model built from a loaded NetRS485prg object: what the model
 * shows, and how cell editors commit or drop a value. Each test builds a TableBench, which points
 * config at a temporary home, loads the parameters, wraps them in the model and shows the view.
 * edit() opens the value editor of a named row and returns the first editor of the requested type.
 * Results are checked on both sides, as the settings object's parameter text and as the model's
 * value cell. Port choices come from setPorts, which joins the local port paths with ':' into the
 * Port parameter's type.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "dialog_bench.h"
#include "dialogs/network_settings_model.h"
#include "dialogs/settings_table_view.h"
#include "elements/net_rs485_prg.h"
#include "support/temporary_config_home.h"
#include "text/texts.h"

namespace vantor {
namespace {

using gui::NetworkSettingsModel;
using gui::SerialPortEntry;

// The editor hands its text over from the event loop.
void pressEnter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    // Without this pass, the checks after pressEnter would still see the old value.
    QCoreApplication::processEvents();
}

// The parameters must be filled before the model is built from them. Returning the same object
// lets the call sit in a member initializer.
NetRS485prg& loaded(NetRS485prg& settings) {
    settings.InitParameters();
    return settings;
}

struct TableBench {
    TableBench() {
        view.setModel(&model);
        view.resize(460, 240);
        view.show();
    }
    // Linear search by parameter name. It throws rather than returning -1, so a missing row fails
    // the test with the name instead of producing an invalid index.
    int rowOf(const char* name) const {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.parameterAt(row).name == name) return row;
        throw std::runtime_error(std::string("no row ") + name);
    }
    QModelIndex value(const char* name) const { return model.index(rowOf(name), NetworkSettingsModel::ValueColumn); }
    template <class Editor>
    Editor* edit(const char* name) {
        // An editor closed by an earlier commit is only scheduled for deletion. Flushing it here
        // keeps findChild below from returning that stale editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor closed before
        view.editValue(rowOf(name));
        // findChild gives the first descendant of type Editor, or nullptr if editValue opened none
        // of that type; every test asserts non-null before use.
        return view.findChild<Editor*>();
    }

    // Members are built in declaration order: the config home before settings load, and settings
    // before the model made from them. The view, declared last, is destroyed first.
    test::TemporaryConfigHome home;
    NetRS485prg settings;
    NetworkSettingsModel model{loaded(settings)};
    gui::SettingsTableView view;
};

// With the model's 8 rows, column 0 holds a text found by key and is read-only; column 1 holds the
// editable value.
TEST(SettingsTable, ShowsEachSettingWithItsDescriptionAndValue) {
    TableBench bench;
    ASSERT_EQ(bench.model.rowCount(), 8);
    const int port = bench.rowOf("Port");
    EXPECT_EQ(bench.model.portRow(), port);
    EXPECT_EQ(bench.model.index(port, 0).data().toString(), QString::fromStdString(Text("IDS_STRING209")));
    EXPECT_EQ(bench.value("bPS").data().toString(), "9600");
    EXPECT_EQ(bench.model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QString::fromStdString(Text("IDS_STRING211")));
    EXPECT_FALSE(bench.model.flags(bench.model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(bench.model.flags(bench.value("Addr")) & Qt::ItemIsEditable);
}

TEST(SettingsTable, ATypedValueIsCommittedByEnterAndARefusedOneLeavesTheFormer) {
    TableBench bench;
    auto* box = bench.edit<QLineEdit>("Addr");
    ASSERT_NE(box, nullptr);
    // The editor opens with the whole current value selected, so typing replaces it.
    EXPECT_EQ(box->selectedText(), "16");
    box->setText("4x2");
    pressEnter(box);
    // "4x2" is refused, so both the settings text and the cell keep 16.
    EXPECT_EQ(bench.settings.GetParameterText("Addr"), "16");
    EXPECT_EQ(bench.value("Addr").data().toString(), "16");

    // The editor from the first attempt closed on Enter, so a new one is opened.
    box = bench.edit<QLineEdit>("Addr");
    ASSERT_NE(box, nullptr);
    box->setText("42");
    pressEnter(box);
    EXPECT_EQ(bench.settings.GetParameterText("Addr"), "42");
    EXPECT_EQ(bench.value("Addr").data().toString(), "42");
}

TEST(SettingsTable, EscapeClosesTheEditorWithoutAChange) {
    TableBench bench;
    auto* box = bench.edit<QLineEdit>("Addr");
    ASSERT_NE(box, nullptr);
    box->setText("42");
    QTest::keyClick(box, Qt::Key_Escape);
    // Escape drops the typed 42, and the settings text stays 16.
    EXPECT_EQ(bench.settings.GetParameterText("Addr"), "16");
}

TEST(SettingsTable, AChoiceIsTakenFromTheListOfTheType) {
    TableBench bench;
    auto* list = bench.edit<QComboBox>("PrtY");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);  // none:even:odd
    EXPECT_EQ(list->currentText(), bench.value("PrtY").data().toString());
    test::saveShot(bench.view, "connection_settings_editor");
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the test
    // emits it itself.
    list->setCurrentIndex(1);
    emit list->activated(1);
    // The committed value is the item's data, not necessarily its shown text.
    EXPECT_EQ(bench.settings.GetParameterText("PrtY"), list->itemData(1).toString().toStdString());
    EXPECT_EQ(bench.value("PrtY").data().toString(), "even");
}

TEST(SettingsTable, AValueNeverReadStartsItsEditorFromTheNoDataMark) {
    TableBench bench;
    // Writes the no-data text into the parameter and refreshes so the cell shows it. The editor
    // then opens holding that mark, not an empty field.
    bench.settings.FindParameter("Addr")->valueText = Text("IDS_NODATA");
    bench.model.refresh();
    auto* box = bench.edit<QLineEdit>("Addr");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Н/Д"));
}

TEST(SettingsTable, ThePortRowOffersThePortsWithTheAdaptersNamesAndTakesAnyPath) {
    TableBench bench;
    // Each entry pairs a path with a label. ChoicesRole yields the paths, ChoiceLabelsRole the
    // labels, and the type joins the paths with ':'.
    bench.model.setPorts({{"/dev/ttyS0", "/dev/ttyS0"}, {"/dev/ttyUSB0", "/dev/ttyUSB0  (FT232R USB UART)"}});
    const QModelIndex port = bench.value("Port");
    EXPECT_EQ(port.data(NetworkSettingsModel::ChoicesRole).toStringList(), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(port.data(NetworkSettingsModel::ChoiceLabelsRole).toStringList().value(1),
              "/dev/ttyUSB0  (FT232R USB UART)");
    EXPECT_EQ(bench.settings.FindParameter("Port")->type, "/dev/ttyS0:/dev/ttyUSB0");

    auto* list = bench.edit<QComboBox>("Port");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEditable());
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_EQ(bench.settings.GetParameterText("Port"), "/dev/ttyUSB0");  // the path, not the label

    list = bench.edit<QComboBox>("Port");
    ASSERT_NE(list, nullptr);
    // The combo is editable, so a typed path outside the list is committed as typed.
    list->setEditText("/dev/pts/7");  // a port the system does not list, as a virtual module's
    pressEnter(list);
    EXPECT_EQ(bench.settings.GetParameterText("Port"), "/dev/pts/7");
}

// The names of serial device servers used last follow the local ports in the list, and
// stay out of the parameter's type, whose separator they hold.
TEST(SettingsTable, ThePortListOffersServersAfterTheLocalPortsAndExplainsTheForms) {
    TableBench bench;
    // The server path contains ':', the type's separator, so only "/dev/ttyS0" reaches the type
    // while both still appear as choices.
    bench.model.setPorts({{"/dev/ttyS0", "/dev/ttyS0"}, {"rfc2217://cabinet:2217", "rfc2217://cabinet:2217"}});
    const QModelIndex port = bench.value("Port");
    EXPECT_EQ(port.data(NetworkSettingsModel::ChoicesRole).toStringList(),
              (QStringList{"/dev/ttyS0", "rfc2217://cabinet:2217"}));
    EXPECT_EQ(bench.settings.FindParameter("Port")->type, "/dev/ttyS0");
    EXPECT_TRUE(port.data(Qt::ToolTipRole).toString().contains("tcp://HOST:PORT"));

    auto* list = bench.edit<QComboBox>("Port");
    ASSERT_NE(list, nullptr);
    // A bracketed IPv6 host with its colons is kept whole in the parameter text and in
    // lineSettings().portPath.
    list->setEditText("tcp://[fe80::1]:4001");
    pressEnter(list);
    EXPECT_EQ(bench.settings.GetParameterText("Port"), "tcp://[fe80::1]:4001");
    EXPECT_EQ(bench.settings.lineSettings().portPath, "tcp://[fe80::1]:4001");
}

TEST(SettingsTable, ThePortCellOpensAsAFieldThatTakesTyping) {
    TableBench bench;
    // Keyboard focus exists only in an active window. Without this, focusWidget below could be
    // null.
    bench.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bench.view));
    bench.model.setPorts({{"/dev/ttyS0", "/dev/ttyS0"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}});
    auto* list = bench.edit<QComboBox>("Port");
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();  // where a list would open by itself
    EXPECT_FALSE(list->view()->isVisible());
    // Typing goes to whichever widget holds focus, as a user's keys would, rather than to a widget
    // the test picks.
    QWidget* typedInto = QApplication::focusWidget();
    ASSERT_NE(typedInto, nullptr);
    QTest::keyClicks(typedInto, "/dev/pts/9");  // replaces the selected text
    QTest::keyClick(typedInto, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.settings.GetParameterText("Port"), "/dev/pts/9");
}

}  // namespace
}  // namespace vantor
