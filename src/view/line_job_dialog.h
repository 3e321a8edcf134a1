#pragma once
// A job on the whole line (backup, audit, restore) under a modal dialog: a thread of
// its own runs it on a line session (a document apart from the person's, which lets go
// of the port meanwhile and opens it again at its next task). One row per module as
// the job reports it, a bar of the addresses or modules done, Cancel; at the end the
// rows stay as the summary, with a line that says how the job ended.

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "line/line_jobs.h"
#include "line/line_session.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace vantor::gui {

// The job, on the dialog's thread: true when every module went well. `note`, when the
// job sets it, is the end line instead of the usual one (a manifest that cannot be
// written, how many parameters differ).
using LineJobWork = std::function<bool(LineWalk& walk, const JobHooks& hooks, std::string& note)>;

class LineJobDialog : public QDialog {
    Q_OBJECT
public:
    // Starts `work` on the line of `document`'s program settings at once. `doneText`
    // is the end line when the job returns true ("Done: every module went well.").
    LineJobDialog(CPlimoDoc& document, const QString& title, LineJobWork work, const QString& doneText,
                  QWidget* parent = nullptr);
    // Stops the job and waits for the module in progress.
    ~LineJobDialog() override;

    // The rows: address, model, result.
    const QStandardItemModel& rows() const { return *rows_; }
    QString endText() const;
    bool running() const { return running_; }

public slots:
    // Escape and Cancel stop the job; once it ended they close the dialog.
    void reject() override;

signals:
    void progressed(int address, int done, int total);
    void reported(int address, const QString& model, const QString& what);
    void logged(const QString& line);
    void ended(bool allWell, const QString& note);

private:
    void run(const LineSettings& line);
    void showEnd(bool allWell, const QString& note);

    LineJobWork work_;
    QString doneText_;
    std::unique_ptr<LineSession> session_;
    QStandardItemModel* rows_;
    QTableView* table_;
    QProgressBar* bar_;
    QLabel* state_;
    QPushButton* button_;
    std::atomic<bool> stopping_{false};
    bool running_ = true;
    std::thread thread_;
};

}  // namespace vantor::gui
