/*
 * Shows the network settings table and offers to try a connection, scan the rates, reset to
 * factory settings, work offline or exit, while a ConnectionWorker does the link work on its own
 * thread. The buttons call request on the worker, and setBusy disables the controls until
 * requestDone arrives. The status and rateTried signals update the label and the model. Leaving
 * while the worker lives goes through stopWorker, which records a Pending action; workerFinished
 * carries it out once the worker has ended. A timer refreshes the port choices every two seconds
 * until then.
 */
#include "dialogs/connection_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/device_selection_dialog.h"
#include "dialogs/settings_table_view.h"
#include "document/configuration_document.h"
#include "text/texts.h"

namespace vantor::gui {

namespace {

constexpr std::chrono::milliseconds kPortRefresh{2000};

QString keyed(const char* key) { return QString::fromStdString(TextByKey(key)); }
QString message(const char* key) { return QString::fromStdString(Text(key)); }

}  // namespace

ConnectionDialog::ConnectionDialog(CPlimoDoc& document, Mode mode, QWidget* parent)
    : QDialog(parent),
      document_(document),
      mode_(mode),
      model_(document.networkSettings()),
      table_(new SettingsTableView),
      status_(new QLabel),
      connect_(new QPushButton(keyed("IDD_SETUP_CARRIER_ID_TRY_CARRIER"))),
      scan_(new QPushButton(keyed("IDD_SETUP_CARRIER_ID_SCAN_NET"))),
      offline_(new QPushButton(keyed("IDD_SETUP_CARRIER_ID_STOP"))),
      factory_(new QPushButton(keyed("IDD_SETUP_CARRIER_ID_RESET_NET"))),
      exit_(new QPushButton(keyed("IDD_SETUP_CARRIER_IDCANCEL"))),
      worker_(document.device(), document.networkSettings()) {
    setWindowTitle(keyed("IDD_SETUP_CARRIER_CAPTION"));
    // Cleared on entry, so a cancel still set from before does not cut short the first check.
    document_.link().cancelEvent().reset();

    table_->setModel(&model_);
    const int rows = model_.rowCount();
    // The table is sized to show every row without scrolling: header height, plus one default row
    // height per row, plus the frame on both sides.
    table_->setMinimumSize(560, table_->horizontalHeader()->sizeHint().height() +
                                    rows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());
    status_->setObjectName("status");
    status_->setAlignment(Qt::AlignCenter);
    // A message naming a server is long: room for it on two lines.
    status_->setWordWrap(true);
    status_->setMinimumHeight(2 * status_->fontMetrics().height() + 4);
    // Working offline is offered only at start-up.
    offline_->setEnabled(mode_ == Mode::StartUp);
    connect_->setDefault(true);

    auto* picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {connect_, scan_, offline_, factory_}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* column = new QVBoxLayout;
    column->addWidget(table_);
    column->addWidget(status_);
    column->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(column, 1);

    connect(connect_, &QPushButton::clicked, this, &ConnectionDialog::connectNow);
    connect(scan_, &QPushButton::clicked, this, &ConnectionDialog::scanNetwork);
    connect(factory_, &QPushButton::clicked, this, &ConnectionDialog::useFactorySettings);
    connect(offline_, &QPushButton::clicked, this, &ConnectionDialog::workOffline);
    connect(exit_, &QPushButton::clicked, this, &ConnectionDialog::reject);
    // The worker emits from its own thread, so these signals reach the dialog queued, in its own
    // thread.
    connect(&worker_, &ConnectionWorker::status, this, &ConnectionDialog::showStatus);
    connect(&worker_, &ConnectionWorker::rateTried, this,
            [this](const QString& rate) { model_.showValue(QStringLiteral("bps"), rate); });
    connect(&worker_, &ConnectionWorker::requestDone, this, &ConnectionDialog::requestDone);
    connect(&worker_, &ConnectionWorker::finished, this, &ConnectionDialog::workerFinished);

    portTimer_.setInterval(kPortRefresh);
    connect(&portTimer_, &QTimer::timeout, this, &ConnectionDialog::refreshPorts);
    // Called once at once, so the port row has choices before the first timeout.
    refreshPorts();
    portTimer_.start();
}

void ConnectionDialog::reject() {
    // Once the worker has ended, the dialog closes right away; otherwise it first stops the worker
    // and closes from workerFinished.
    if (workerEnded_)
        leaveWithExit();
    else
        stopWorker(Pending::Exit);
}

void ConnectionDialog::connectNow() {
    // After the worker has ended, a request would be dropped, requestDone would never come and the
    // dialog would stay busy.
    if (busy_ || workerEnded_) return;
    setBusy(true);
    worker_.request(ConnectionWorker::Request::Connect);
}

void ConnectionDialog::scanNetwork() {
    if (busy_ || workerEnded_) return;
    setBusy(true);
    worker_.request(ConnectionWorker::Request::Scan);
}

void ConnectionDialog::useFactorySettings() {
    if (busy_ || workerEnded_) return;
    // The reset comes first, so connectNow then tries the factory values.
    model_.resetToFactorySettings();
    connectNow();
}

void ConnectionDialog::workOffline() {
    if (!workerEnded_) {
        stopWorker(Pending::WorkOffline);
        return;
    }
    // Without a module there is nothing to read when the document opens.
    CommandLineSettings& commandLine = document_.setup().commandLine;
    // Clears the autoread-on bit and sets the autoread-off bit, keeping the other mode bits.
    commandLine.mode = static_cast<std::uint8_t>((commandLine.mode & ~kModeAutoreadOn) | kModeAutoreadOff);
    DeviceSelectionDialog selection(document_.session().model(), this);
    // Cancelling the model choice leaves the dialog as Exit does.
    if (selection.exec() != QDialog::Accepted) {
        leaveWithExit();
        return;
    }
    document_.session().setModel(selection.selectedModel());
    document_.device().catalogueFixed = true;
    accept();
}

void ConnectionDialog::showStatus(const QString& text, bool error) {
    status_->setText(text);
    if (error) QApplication::beep();
}

void ConnectionDialog::setBusy(bool busy) {
    busy_ = busy;
    table_->setEnabled(!busy);
    // offline_ and exit_ are left as they are, so leaving stays possible during a check.
    for (QPushButton* button : {connect_, scan_, factory_}) button->setEnabled(!busy);
}

void ConnectionDialog::requestDone(bool connected) {
    setBusy(false);
    // Picks up values the worker wrote into the parameters, such as the rate a successful scan
    // left in place.
    model_.refresh();
    // The worker ends itself after a connection, so the accept waits for its finished signal.
    if (connected) pending_ = Pending::Connected;
}

void ConnectionDialog::stopWorker(Pending then) {
    // A module found wins over a later Exit: the dialog ends with it connected.
    if (pending_ != Pending::Connected) pending_ = then;
    showStatus(message("IDS_STRING204"), false);
    // Every action button stays disabled for good, because the worker is going away.
    for (QPushButton* button : {connect_, scan_, factory_, offline_}) button->setEnabled(false);
    worker_.stop();
}

void ConnectionDialog::workerFinished() {
    workerEnded_ = true;
    // The port timer stops together with the worker.
    portTimer_.stop();
    switch (pending_) {
    case Pending::Connected: accept(); break;
    case Pending::Exit: leaveWithExit(); break;
    case Pending::WorkOffline: workOffline(); break;
    }
}

void ConnectionDialog::refreshPorts() {
    // The port row's choices are the worker's while a check runs.
    if (busy_) return;
    QList<SerialPortEntry> ports = availableSerialPorts();
    for (const std::string& name : document_.networkSettings().recentNetworkPorts())
        ports.append({QString::fromStdString(name), QString::fromStdString(name)});
    model_.setPorts(ports);
}

void ConnectionDialog::leaveWithExit() {
    // exitChosen_ is true only when the dialog was opened in start-up mode.
    exitChosen_ = mode_ == Mode::StartUp;
    QDialog::reject();
}

}  // namespace vantor::gui
