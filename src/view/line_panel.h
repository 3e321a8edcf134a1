#pragma once
// The line panel, a dock: finds the modules on the line over an address range (the
// walk under a progress dialog that can stop it) and lists them with their address,
// model, firmware and state. Double-click or Enter on a row asks for that module to
// become the document's.

#include <QDockWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "line/line_manifest.h"
#include "line/line_walk.h"
#include "view/line_job_dialog.h"

class QLabel;
class QSpinBox;
class QTableView;
class QPushButton;

namespace vantor {
class CPlimoDoc;
}

namespace vantor::gui {

class FoundModules;

class LinePanel : public QDockWidget {
    Q_OBJECT
public:
    explicit LinePanel(CPlimoDoc& document, QWidget* parent = nullptr);
    ~LinePanel() override;

    QTableView& table() const { return *table_; }
    QPushButton& findButton() const { return *find_; }
    // The job dialog last run, kept until the next one: its rows are the summary.
    const LineJobDialog* lastJob() const { return lastJob_.get(); }
    QString stateText() const;
    void setRange(int from, int to);
    const std::vector<FoundModule>& modules() const;
    // The module of `row` is the document's now (the main window made it so).
    void markInDocument(int address);

public slots:
    // Walks the range; returns once the walk has ended or was stopped.
    void findModules();
    // The jobs on the whole line, each under its dialog into or from a folder the
    // person picks (the folder given: no file dialog); they return when it is closed.
    void backUpLine(const QString& given = {});
    void auditLine(const QString& given = {});
    // Writes what differs from the backup; the network settings stay as the modules have them.
    void restoreLine(const QString& given = {});
    // The module of `row` read and saved into a file, or compared with one, under the
    // job dialog (the path given: no file dialog).
    void saveModule(int row, QString path = {});
    void compareModule(int row, QString path = {});

signals:
    // The person chose the module to work with.
    void moduleChosen(const vantor::FoundModule& module);

private:
    void choose(const QModelIndex& index);
    void showRowMenu(const QPoint& at);
    // The folder the person picks for `job` when none is given; empty when cancelled.
    QString folderFor(const QString& job, const QString& given);
    // The manifest of the backup in `folder`, or none after telling the person why.
    std::optional<LineManifest> backupIn(const QString& folder);
    void runJob(const QString& job, LineJobWork work, const QString& doneText);
    // A job on the backup in the folder `given` (picked when none is) and its manifest.
    using BackupWork =
        std::function<bool(LineWalk&, const std::filesystem::path&, const LineManifest&, const JobHooks&)>;
    void runOnBackup(const char* jobKey, const QString& given, const char* doneKey, const BackupWork& work);

    CPlimoDoc& document_;
    QSpinBox* from_;
    QSpinBox* to_;
    QPushButton* find_;
    QTableView* table_;
    QLabel* state_;  // how the last walk ended, or why a row cannot be chosen
    std::unique_ptr<FoundModules> modules_;
    std::unique_ptr<LineJobDialog> lastJob_;
};

}  // namespace vantor::gui
