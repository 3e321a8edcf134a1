/*
 * Shows a modal window while a device task runs: a log of lines, the elapsed time, a position
 * count and a progress bar, with a button that cancels the task and later only closes the window.
 * A worker thread blocks in the device's WaitTask and hands the outcome back to the window's
 * thread through a queued call to taskEnded. closeWhenDue decides closing from shared flags: the
 * task must have ended, and unless it was cancelled or gave no outcome, the close delay must have
 * run out. A failed task, not cancelled, in an attended session keeps the window open until the
 * button is pressed.
 */
#include "dialogs/wait_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "device/device.h"
#include "text/texts.h"

namespace vantor::gui {

namespace {

// How long the finished log stays readable before the window closes by itself; the timer is
// single-shot.
constexpr std::chrono::milliseconds kCloseDelay{2000};
// The log follows its end every few lines, not at each one, to keep up with a fast task.
constexpr int kScrollEvery = 5;

// Pairs a task code with the text key of its window title; TaskCaption searches the pairs in
// order.
struct CaptionKey {
    OperationCode code;
    const char* key;
};

constexpr std::array<CaptionKey, 7> kCaptions = {{
    {OperationCode::ReadAll, "IDS_STRING265"},
    {OperationCode::ReadOne, "IDS_STRING266"},
    {OperationCode::WriteAll, "IDS_STRING267"},
    {OperationCode::WriteChanges, "IDS_STRING270"},
    {OperationCode::Compare, "IDS_STRING271"},
    {OperationCode::WriteDefaults, "IDS_STRING272"},
    {OperationCode::WriteOne, "IDS_STRING274"},
}};

QString keyed(const char* key) { return QString::fromStdString(TextByKey(key)); }

// A centred, read-only field that never takes focus, wide enough for the sample text plus 16
// pixels, so its width does not jump as the shown value grows.
QLineEdit* readOnlyField(const QString& widest) {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    field->setMinimumWidth(QFontMetrics(field->font()).horizontalAdvance(widest) + 16);
    return field;
}

}  // namespace

// A code without an entry in kCaptions gets the general wait caption.
QString TaskCaption(OperationCode code) {
    for (const CaptionKey& caption : kCaptions)
        if (caption.code == code) return QString::fromStdString(Text(caption.key));
    return QString::fromStdString(TextByKey("IDD_WAIT_CAPTION"));
}

WaitDialog::WaitDialog(OperationCode code, Device& device, QWidget* parent)
    : QDialog(parent),
      device_(device),
      log_(new QListWidget),
      elapsed_(readOnlyField("00:00:00")),
      count_(readOnlyField("00000 of 00000")),
      bar_(new QProgressBar),
      cancel_(new QPushButton(keyed("IDD_WAIT_IDOK"))) {
    setModal(true);
    log_->setObjectName("log");
    elapsed_->setObjectName("elapsed");
    count_->setObjectName("count");
    bar_->setObjectName("bar");
    setWindowTitle(TaskCaption(code));
    log_->setUniformItemSizes(true);
    log_->setFocusPolicy(Qt::NoFocus);
    log_->setMinimumSize(480, 180);
    // The range is taken once, here; appendLog reads the total again at each line and clamps the
    // bar's value to it.
    bar_->setRange(0, device_.link().progressTotal);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancel_->setDefault(true);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(keyed("IDD_WAIT_IDC_STATIC_1")));
    fields->addWidget(elapsed_);
    fields->addSpacing(12);
    fields->addWidget(new QLabel(keyed("IDD_WAIT_IDC_STATIC_2")));
    fields->addWidget(count_);
    fields->addStretch();
    fields->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log_);
    layout->addLayout(fields);
    layout->addWidget(bar_);

    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kCloseDelay);
    // The flag is set before closeWhenDue runs so it sees the delay as over; if the task has not
    // ended yet, closing waits for taskEnded.
    connect(&closeTimer_, &QTimer::timeout, this, [this] {
        delayOver_ = true;
        closeWhenDue();
    });
    connect(cancel_, &QPushButton::clicked, this, &WaitDialog::reject);

    // The clock starts before the thread, so the elapsed field counts from the window's creation.
    clock_.start();
    showElapsed();
    // The worker only waits and posts; taskEnded runs on the window's thread because the queued
    // call goes through its event loop. The outcome is captured by value since the thread's local
    // is gone by then.
    waiter_ = std::thread([this] {
        std::optional<TaskOutcome> outcome = device_.WaitTask();
        QMetaObject::invokeMethod(
            this, [this, outcome] { taskEnded(outcome); }, Qt::QueuedConnection);
    });
}

// A task that has not ended gets the session's cancel event set before the join, which blocks
// until the waiter thread returns from WaitTask.
WaitDialog::~WaitDialog() {
    if (!ended_) device_.session().cancelEvent().set();
    waiter_.join();
}

// With a total of zero only the line and the time change. Otherwise the bar is clamped: position
// 120 of total 100 sets the bar to 100, while the count still shows 120.
void WaitDialog::appendLog(const QString& line, int position) {
    addLine(line);
    showElapsed();
    const int total = device_.link().progressTotal;
    if (total == 0) return;
    count_->setText(QString::asprintf(Text("IDS_STRING306").c_str(), position, total));
    bar_->setValue(std::min(position, total));
}

// The last line is always scrolled into view, since addLine scrolls only every fifth line; the
// close delay counts from this line.
void WaitDialog::taskDone(const QString& text) {
    addLine(text);
    log_->scrollToBottom();
    startCloseDelay();
}

// Only the first press cancels the task; later presses just try to close again, which succeeds
// once the task has ended because a pressed cancel counts as cancelled.
void WaitDialog::reject() {
    if (keptOpen_) {  // the task has ended: the button only closes
        accept();
        return;
    }
    if (!cancelPressed_) {
        cancelPressed_ = true;
        device_.CancelTask();
    }
    closeWhenDue();
}

void WaitDialog::addLine(const QString& line) {
    log_->addItem(line);
    if (log_->count() % kScrollEvery == 0) log_->scrollToBottom();
}

void WaitDialog::showElapsed() {
    // Example: 3725 seconds gives 01:02:05; hours are not wrapped, so beyond 99 hours the field
    // shows three digits.
    const qint64 seconds = clock_.elapsed() / 1000;
    elapsed_->setText(QStringLiteral("%1:%2:%3")
                          .arg(seconds / 3600, 2, 10, QChar('0'))
                          .arg(seconds / 60 % 60, 2, 10, QChar('0'))
                          .arg(seconds % 60, 2, 10, QChar('0')));
}

void WaitDialog::taskEnded(std::optional<TaskOutcome> outcome) {
    // Set first, because closeWhenDue returns at once while it is false.
    ended_ = true;
    outcome_ = outcome;
    // A failure is read before the window goes, unless nobody is there to read it.
    const bool unattended = device_.session().choices.unattended;
    // A failure kept open stops the timer and makes the button a close button; reject then accepts
    // directly.
    if (outcome && outcome->failed() && !cancelPressed_ && !unattended) {
        keptOpen_ = true;
        closeTimer_.stop();
        cancel_->setText(keyed("IDD_WAIT_CLOSE"));
        log_->scrollToBottom();
        return;
    }
    // When nobody passed the closing line on, the delay starts at the task's end.
    startCloseDelay();
    // If taskDone already started the timer, startCloseDelay does nothing, so the delay still
    // counts from the closing line.
    closeWhenDue();
}

void WaitDialog::startCloseDelay() {
    // Started at most once per delay: not while running, not after it has run out, not while the
    // window is kept open for a failure.
    if (!closeTimer_.isActive() && !delayOver_ && !keptOpen_) closeTimer_.start();
}

void WaitDialog::closeWhenDue() {
    if (!ended_ || keptOpen_) return;
    // A cancelled task (by the button or by the link after repeated time-outs) closes
    // at once; otherwise the log stays for the delay.
    // Without an outcome no task ran, and there is nothing to read.
    const bool cancelled = cancelPressed_ || (outcome_ && outcome_->cancelled) || !outcome_;
    // An uncancelled task closes only after the timer has set delayOver_.
    if (!cancelled && !delayOver_) return;
    closeTimer_.stop();
    accept();
}

}  // namespace vantor::gui
