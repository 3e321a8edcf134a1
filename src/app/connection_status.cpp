/*
 * A status-bar widget with two labels, the last task's outcome and, to its right, the connection.
 * A QTimer calls refresh every 500 ms, and the constructor calls it once so that the labels are
 * filled before the first tick. Each refresh builds the connection text from the document's
 * network settings, its device model and the link's last exchange, joined by " · ". It then shows
 * the document's last task outcome, in bold red when that task failed. connectionText and taskText
 * only return what the labels show now.
 */
#include "app/connection_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <chrono>

#include "dialogs/wait_dialog.h"
#include "document/configuration_document.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor::gui {

namespace {

// Often enough to follow the live values' exchanges, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kRefreshInterval{500};

// Looks the text up by its key and fills its placeholders with `args` in order.
QString keyedFormat(const char* key, auto... args) {
    return QString::fromStdString(FormatTextArgs(Text(key), args...));
}

// The task's name without the dialog title's trailing dots.
std::string taskName(OperationCode code) {
    // Every trailing dot is chopped, so a caption "Write..." becomes "Write".
    QString caption = TaskCaption(code);
    while (caption.endsWith('.')) caption.chop(1);
    return caption.toStdString();
}

QString outcomeText(const TaskOutcome& outcome) {
    const std::string task = taskName(outcome.code);
    // Tested first, so a WriteChanges task over a range of 0 always reads as nothing to write,
    // whatever its failed or cancelled state.
    if (outcome.code == OperationCode::WriteChanges && outcome.range() == 0)
        return QString::fromStdString(Text("IDS_NOTHING_TO_WRITE"));
    // A failure outranks a cancellation: the text gives the failed or missed count against the
    // range, for example 3 of 120.
    if (outcome.failed())
        return keyedFormat("IDS_STATUS_TASK_FAILED", task.c_str(), outcome.failedOrMissed(), outcome.range());
    if (outcome.cancelled) return keyedFormat("IDS_STATUS_TASK_CANCELLED", task.c_str());
    return keyedFormat("IDS_STATUS_TASK_DONE", task.c_str());
}

}  // namespace

ConnectionStatus::ConnectionStatus(CPlimoDoc& document, QWidget* parent)
    : QWidget(parent), document_(document), connection_(new QLabel), task_(new QLabel) {
    connection_->setObjectName("connection");
    task_->setObjectName("task");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(task_);
    layout->addWidget(connection_);
    timer_.setInterval(kRefreshInterval);
    connect(&timer_, &QTimer::timeout, this, &ConnectionStatus::refresh);
    timer_.start();
    refresh();
}

QString ConnectionStatus::connectionText() const { return connection_->text(); }

QString ConnectionStatus::taskText() const { return task_->text(); }

void ConnectionStatus::refresh() {
    LineSettings line = document_.networkSettings().lineSettings();
    // The shown frame format follows what the port really gets, not the stored settings.
    if (document_.link().eightDataBitsOnly) line.dataBits = 8;  // as the link opens the port
    QStringList parts{
        keyedFormat("IDS_STATUS_PORT", line.portPath.c_str(), line.baudRate, FrameFormatText(line).c_str())};
    // The module part appears only while the document has a device model.
    if (const CBaseDevice* model = document_.deviceModel())
        parts << keyedFormat("IDS_STATUS_MODULE", model->DisplayName().c_str(), line.address);
    // Read with load(), as an atomic value set by the exchanges.
    switch (document_.link().lastExchange.load()) {
    case ParameterLink::LastExchange::Worked:
        parts << QString::fromStdString(Text("IDS_STATUS_EXCHANGE_WORKED"));
        break;
    case ParameterLink::LastExchange::Failed:
        parts << QString::fromStdString(Text("IDS_STATUS_EXCHANGE_FAILED"));
        break;
    // No exchange yet: nothing is added about it.
    case ParameterLink::LastExchange::None: break;
    }
    const QString text = parts.join(QStringLiteral(" · "));
    // Set only on a change, so the 500 ms tick does not redo the label every time.
    if (connection_->text() != text) connection_->setText(text);
    // A task that is running has no outcome yet: the last one stays.
    if (const std::optional<TaskOutcome>& outcome = document_.lastOutcome()) {
        task_->setText(outcomeText(*outcome));
        const bool failed = outcome->failed();
        // An empty style sheet puts back the default look after an earlier failure.
        task_->setStyleSheet(failed ? QStringLiteral("color: #b00000; font-weight: bold") : QString());
    }
}

}  // namespace vantor::gui
