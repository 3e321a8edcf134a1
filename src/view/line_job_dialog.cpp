/*
 * Runs a LineJobWork on a worker thread under a modal dialog and shows the job's reports as table
 * rows. The constructor connects each signal to a lambda or slot on the dialog and only then
 * starts run, so every signal the thread emits has a receiver. run gives the job a LineWalk and
 * JobHooks that turn its progress and reports into those signals, and showEnd picks the end line.
 * Cancel, Escape and the destructor stop the job through stopping_ and the session's cancel event.
 */
#include "view/line_job_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "text/texts.h"

namespace vantor::gui {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

LineJobDialog::LineJobDialog(CPlimoDoc& document, const QString& title, LineJobWork work, const QString& doneText,
                             QWidget* parent)
    : QDialog(parent),
      work_(std::move(work)),
      doneText_(doneText),
      session_(std::make_unique<LineSession>([this](const std::string& line) { emit logged(qText(line)); })),
      rows_(new QStandardItemModel(0, 3, this)),
      table_(new QTableView),
      bar_(new QProgressBar),
      state_(new QLabel),
      button_(new QPushButton(tr("Cancel"))) {
    setWindowTitle(title);
    setModal(true);
    resize(640, 420);
    rows_->setHorizontalHeaderLabels({qText(Text("IDS_LINE_COLUMN_ADDRESS")), qText(Text("IDS_LINE_COLUMN_MODEL")),
                                      qText(Text("IDS_LINE_COLUMN_RESULT"))});
    table_->setModel(rows_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    state_->setWordWrap(true);
    connect(button_, &QPushButton::clicked, this, &LineJobDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(bar_);
    layout->addWidget(state_);
    layout->addWidget(button_, 0, Qt::AlignRight);

    connect(this, &LineJobDialog::progressed, this, [this](int address, int done, int total) {
        bar_->setRange(0, total);
        // The bar shows done minus one, so while the first of ten addresses is asked it stands at
        // 0 of 10.
        bar_->setValue(done - 1);
        state_->setText(qText(FormatText(Text("IDS_LINE_ASKING"), address)));
    });
    connect(this, &LineJobDialog::reported, this, [this](int address, const QString& model, const QString& what) {
        rows_->appendRow({new QStandardItem(QString::number(address)), new QStandardItem(model),
                          new QStandardItem(QString(what).replace('\t', "  "))});
        table_->scrollToBottom();
    });
    connect(this, &LineJobDialog::logged, this, [this](const QString& line) { state_->setText(line); });
    connect(this, &LineJobDialog::ended, this, &LineJobDialog::showEnd);

    // The thread starts only after every connect and every member it uses is in place.
    thread_ = std::thread([this, line = session_->takeLineOf(document)] { run(line); });
}

LineJobDialog::~LineJobDialog() {
    stopping_ = true;
    session_->document().session().cancelEvent().set();
    thread_.join();
}

void LineJobDialog::run(const LineSettings& line) {
    CPlimoDoc& document = session_->document();
    bool allWell = false;
    std::string note;
    {
        LineWalk walk(document, line);
        if (!walk.reachLine()) {
            // When the line cannot be reached, the job never runs: allWell stays false and the
            // port's failure text is the note.
            note = document.link().PortFailureText();
        } else {
            JobHooks hooks;
            hooks.progress = [this](int address, int done, int total) { emit progressed(address, done, total); };
            hooks.stopped = [this] { return stopping_.load(); };
            hooks.report = [this](int address, const std::string& model, const std::string& what) {
                emit reported(address, qText(model), qText(what));
            };
            allWell = work_(walk, hooks, note);
            // A note the job set takes the place of the walk's lost text.
            if (note.empty()) note = walk.lost();
        }
    }
    document.link().CloseLine();
    emit ended(allWell, qText(note));
}

void LineJobDialog::showEnd(bool allWell, const QString& note) {
    running_ = false;
    bar_->setValue(bar_->maximum());
    // A stop wins over any note, and a note wins over the done or problems line.
    if (stopping_)
        state_->setText(qText(Text("IDS_LINE_JOB_STOPPED")));
    else if (!note.isEmpty())
        state_->setText(note);
    else
        state_->setText(allWell ? doneText_ : qText(Text("IDS_LINE_JOB_PROBLEMS")));
    button_->setText(tr("Close"));
}

QString LineJobDialog::endText() const { return running_ ? QString() : state_->text(); }

void LineJobDialog::reject() {
    // While the job runs, Cancel and Escape only ask it to stop, and the dialog stays open until
    // showEnd; after the end, the same press closes it.
    if (!running_) return QDialog::reject();
    stopping_ = true;
    session_->document().session().cancelEvent().set();
}

}  // namespace vantor::gui
