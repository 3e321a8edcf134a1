/*
 * Asks whether the document's unsaved changes may be set aside, offering Save, Discard or Cancel,
 * and returns true only when the caller may go on.
 */
#include "app/unsaved_changes.h"

#include <QApplication>
#include <QMessageBox>

#include "document/configuration_document.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor::gui {

bool MaySetDocumentAside(CPlimoDoc& document, const std::function<bool()>& save) {
    // An unchanged document or a command-line run is never asked, so nothing blocks.
    if (!document.modified() || (document.commandLine().options & kOptCommandLineMode)) return true;
    const std::string question = FormatTextArgs(Text("AFX_IDP_ASK_TO_SAVE"), document.title().c_str());
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(Text("AFX_IDS_APP_TITLE")),
                    QString::fromStdString(question), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    // The save callback's result decides, so a save returning false keeps the person where they
    // are.
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

}  // namespace vantor::gui
