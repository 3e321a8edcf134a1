/*
 * A dock that walks a range of line addresses for modules, lists what answers, and starts jobs on
 * the whole line or on one listed module. findModules runs a LineFinder inside a local event loop
 * under a modal progress dialog. It adds each found module to the FoundModules table as it
 * arrives, then writes how the walk ended into the state label and marks the row the document
 * holds. Backup, audit, restore, save and compare each build a work callable over a LineWalk and
 * pass it to runJob, which keeps the job dialog until the next job starts. Choosing a row emits
 * moduleChosen unless its model is unknown.
 */
#include "view/line_panel.h"

#include <QAbstractTableModel>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "document/configuration_document.h"
#include "document/configuration_text.h"
#include "line/line_audit.h"
#include "line/module_backup.h"
#include "protocol/frame.h"
#include "text/format.h"
#include "text/texts.h"
#include "view/line_finder.h"

namespace vantor::gui {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Text keys for the column titles; their order matches the column switch in FoundModules::data,
// and the last one is the state column.
const char* const kColumnTitles[] = {"IDS_LINE_COLUMN_ADDRESS", "IDS_LINE_COLUMN_MODEL", "IDS_LINE_COLUMN_FIRMWARE",
                                     "IDS_LINE_COLUMN_NETWORK_NAME", "IDS_LINE_COLUMN_STATE"};
// Five titles give a state column index of 4.
constexpr int kStateColumn = int(std::size(kColumnTitles)) - 1;

// The module at `address` for a job on one module; a silent one is reported missing.
std::optional<FoundModule> moduleAt(LineWalk& walk, int address, const JobHooks& hooks) {
    // The address is probed again when the job runs, so a listed module that no longer answers is
    // reported with no model text and the walk's reason for its absence.
    std::optional<FoundModule> found = walk.probe(address);
    if (!found) hooks.report(address, "", walk.absence());
    return found;
}

}  // namespace

// The modules found, in address order, and which one the document holds.
class FoundModules : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A flat table: only the invisible root has rows, and any valid parent has none.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(modules_.size()); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(std::size(kColumnTitles));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // The section picks its title key by position in kColumnTitles.
        return qText(TextByKey(kColumnTitles[section]));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        // Rows map one to one, in order, onto modules_.
        const FoundModule& module = modules_[std::size_t(index.row())];
        switch (index.column()) {
        case 0: return module.address;
        case 1: return qText(module.modelText());
        case 2: return qText(module.firmwareText());
        case 3: return qText(module.networkName);
        // Column 4 compares the row's address with inDocument_ to choose between the in-document
        // and found texts.
        default: return qText(TextByKey(module.address == inDocument_ ? "IDS_LINE_IN_DOCUMENT" : "IDS_LINE_FOUND"));
        }
    }

    const std::vector<FoundModule>& modules() const { return modules_; }
    // A full reset, because a new walk replaces the whole list.
    void clear() {
        beginResetModel();
        modules_.clear();
        endResetModel();
    }
    // Appends one row at the end and signals it as an insert, so the view grows while the walk is
    // still running.
    void add(const FoundModule& module) {
        const int row = int(modules_.size());
        beginInsertRows({}, row, row);
        modules_.push_back(module);
        endInsertRows();
    }
    // Only the state column depends on inDocument_, so column 4 of every row is refreshed; with no
    // rows nothing is emitted.
    void setInDocument(int address) {
        inDocument_ = address;
        if (!modules_.empty()) emit dataChanged(index(0, kStateColumn), index(rowCount({}) - 1, kStateColumn));
    }

private:
    std::vector<FoundModule> modules_;
    // -1 while no row is the document's; findModules passes -1 when the walk did not meet the
    // document's module.
    int inDocument_ = -1;
};

// The dock title is the panel text with its '&' mnemonic markers removed.
LinePanel::LinePanel(CPlimoDoc& document, QWidget* parent)
    : QDockWidget(qText(TextByKey("IDS_LINE_PANEL")).remove('&'), parent),
      document_(document),
      from_(new QSpinBox),
      to_(new QSpinBox),
      find_(new QPushButton(qText(TextByKey("IDS_LINE_FIND")))),
      table_(new QTableView),
      state_(new QLabel),
      modules_(std::make_unique<FoundModules>()) {
    setObjectName("LinePanel");
    // The ranges are set before the defaults because setValue clamps to the box's range.
    for (QSpinBox* box : {from_, to_}) box->setRange(0, kHighestAddress);
    setRange(1, 255);
    // Both boxes start at 1 to 255.
    state_->setWordWrap(true);  // a stopped walk and several unreadable addresses make long lines
    connect(find_, &QPushButton::clicked, this, &LinePanel::findModules);

    // The model is owned by the panel's unique_ptr, not parented to the view.
    table_->setModel(modules_.get());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Double-click or Enter.
    connect(table_, &QTableView::activated, this, &LinePanel::choose);
    // Right-clicks report a position in viewport coordinates, which showRowMenu maps to a row.
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QTableView::customContextMenuRequested, this, &LinePanel::showRowMenu);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(qText(TextByKey("IDS_LINE_FROM"))));
    range->addWidget(from_);
    range->addWidget(new QLabel(qText(TextByKey("IDS_LINE_TO"))));
    range->addWidget(to_);
    range->addWidget(find_);
    range->addStretch();
    auto* body = new QWidget;
    // Wide enough for every column's title, the state's included, without scrolling.
    body->setMinimumWidth(body->fontMetrics().averageCharWidth() * 64);
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(range);
    layout->addWidget(table_);
    auto* jobs = new QHBoxLayout;
    // Each job button calls its slot with an empty string, so the job asks for a folder; the
    // member pointer is copied into the capture.
    for (const auto& [key, slot] :
         {std::pair{"IDS_LINE_BACKUP", &LinePanel::backUpLine}, std::pair{"IDS_LINE_AUDIT", &LinePanel::auditLine},
          std::pair{"IDS_LINE_RESTORE", &LinePanel::restoreLine}}) {
        auto* button = new QPushButton(qText(Text(key)));
        connect(button, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)({}); });
        jobs->addWidget(button);
    }
    jobs->addStretch();
    layout->addLayout(jobs);
    layout->addWidget(state_);
    setWidget(body);
}

LinePanel::~LinePanel() = default;

// No order is enforced here; findModules and backUpLine treat a "to" below "from" as equal to
// "from".
void LinePanel::setRange(int from, int to) {
    from_->setValue(from);
    to_->setValue(to);
}

const std::vector<FoundModule>& LinePanel::modules() const { return modules_->modules(); }

QString LinePanel::stateText() const { return state_->text(); }

void LinePanel::markInDocument(int address) { modules_->setInDocument(address); }

void LinePanel::findModules() {
    // "to" is raised to at least "from": from 10 and to 5 walk only address 10.
    const int from = from_->value(), to = std::max(from, to_->value());
    modules_->clear();
    state_->clear();
    // One progress step per address: 1 to 255 gives a maximum of 255.
    QProgressDialog progress(qText(FormatTextArgs(Text("IDS_LINE_FINDING"), from, to)), QString(), 0, to - from + 1,
                             this);
    progress.setCancelButton(new QPushButton(QProgressDialog::tr("Cancel")));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // A zero duration shows the dialog at once, and with auto-reset off, reaching the maximum does
    // not hide it before the walk reports that it has finished.
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);

    // The local loop keeps the window and dialog responsive while the finder works, and
    // findModules returns only once the finished signal quits it.
    QEventLoop loop;
    int stoppedAt = -1;
    QString portFailure;
    LineFinder finder(document_, from, to);
    connect(&finder, &LineFinder::asking, &progress, [&progress](int address, int done, int) {
        // The bar shows done - 1, one step behind the count the finder sends with each address it
        // asks.
        progress.setValue(done - 1);
        progress.setLabelText(qText(FormatTextArgs(Text("IDS_LINE_ASKING"), address)));
    });
    connect(&finder, &LineFinder::found, this, [this](const FoundModule& module) { modules_->add(module); });
    QStringList unreadable;
    // Unreadable addresses are gathered as "address: reason" lines and placed after the ending
    // line.
    connect(&finder, &LineFinder::unreadable, this,
            [&unreadable](int address, const QString& why) { unreadable << QString("%1: %2").arg(address).arg(why); });
    // A non-negative `at` is read below as the address where the walk was stopped; a non-empty
    // failure is the port's error.
    connect(&finder, &LineFinder::finished, &loop, [&](int at, const QString& failure) {
        stoppedAt = at;
        portFailure = failure;
        loop.quit();
    });
    // Cancel only asks the finder to stop; the loop still ends through its finished signal.
    connect(&progress, &QProgressDialog::canceled, &finder, &LineFinder::stop);
    loop.exec();
    progress.reset();

    const int found = int(modules_->modules().size());
    QStringList state;
    // Only one ending line is shown, in this order: port failure, then stop, then "none found",
    // and that last one only when nothing was found and no address was unreadable.
    if (!portFailure.isEmpty())
        state << portFailure;
    else if (stoppedAt >= 0)
        state << qText(FormatTextArgs(Text("IDS_LINE_CANCELLED"), stoppedAt, found));
    else if (found == 0 && unreadable.isEmpty())
        state << qText(FormatTextArgs(Text("IDS_LINE_NONE_FOUND"), from, to));
    state_->setText((state + unreadable).join('\n'));
    if (found > 0) table_->selectRow(0);
    // The module the document already holds, when the walk met it.
    const int documentAddress = document_.networkSettings().lineSettings().address;
    const bool held =
        document_.rootBranch() &&
        std::any_of(modules_->modules().begin(), modules_->modules().end(), [&](const FoundModule& module) {
            return module.address == documentAddress && module.model == document_.treeModel();
        });
    markInDocument(held ? documentAddress : -1);
}

QString LinePanel::folderFor(const QString& job, const QString& given) {
    // A given folder is used as it is; otherwise a directory dialog titled with the job opens, and
    // cancelling it returns an empty string.
    return given.isEmpty() ? QFileDialog::getExistingDirectory(this, job) : given;
}

std::optional<LineManifest> LinePanel::backupIn(const QString& folder) {
    std::string problem;
    // On failure, an error message names the folder and adds the problem text after a colon and a
    // line break.
    std::optional<LineManifest> manifest = ReadLineManifestIn(folder.toStdString(), problem);
    if (!manifest)
        document_.ui().message(FormatText(Text("IDS_LINE_NO_BACKUP"), folder.toStdString()) + ":\n" + problem, "",
                               MessageIcon::Error, MessageButtons::Ok);
    return manifest;
}

void LinePanel::runJob(const QString& job, LineJobWork work, const QString& doneText) {
    // The previous dialog is destroyed before the next one is built, so at most one exists; the
    // new one stays alive after exec so lastJob() can read its rows.
    lastJob_.reset();
    lastJob_ = std::make_unique<LineJobDialog>(document_, job, std::move(work), doneText, this);
    lastJob_->exec();
}

void LinePanel::backUpLine(const QString& given) {
    // The job title is the button text without its trailing "...".
    const QString job = qText(Text("IDS_LINE_BACKUP")).remove("...");
    const QString folder = folderFor(job, given);
    if (folder.isEmpty()) return;
    // The range is read when the job starts, and "to" is clamped as in findModules.
    const int from = from_->value(), to = std::max(from, to_->value());
    runJob(
        job,
        [from, to, path = std::filesystem::path(folder.toStdString())](LineWalk& walk, const JobHooks& hooks,
                                                                       std::string& problem) {
            // The range and path are captured by value, so the work holds no references to the
            // panel's widgets.
            return BackUpLine(walk, from, to, path, hooks, problem);
        },
        qText(Text("IDS_LINE_JOB_DONE")));
}

void LinePanel::runOnBackup(const char* jobKey, const QString& given, const char* doneKey, const BackupWork& work) {
    const QString job = qText(Text(jobKey)).remove("...");
    const QString folder = folderFor(job, given);
    // Cancelling the folder choice ends quietly; a folder without a readable manifest ends after
    // backupIn's message.
    if (folder.isEmpty()) return;
    std::optional<LineManifest> manifest = backupIn(folder);
    if (!manifest) return;
    runJob(
        job,
        [manifest = std::move(*manifest), path = std::filesystem::path(folder.toStdString()), work](
            LineWalk& walk, const JobHooks& hooks, std::string&) { return work(walk, path, manifest, hooks); },
        qText(Text(doneKey)));
}

void LinePanel::auditLine(const QString& given) {
    // AuditLine is passed directly as the work; a successful audit ends with the audit-clean text.
    runOnBackup("IDS_LINE_AUDIT", given, "IDS_LINE_AUDIT_CLEAN", AuditLine);
}

void LinePanel::restoreLine(const QString& given) {
    runOnBackup(
        "IDS_LINE_RESTORE", given, "IDS_LINE_JOB_DONE",
        [](LineWalk& walk, const std::filesystem::path& path, const LineManifest& manifest, const JobHooks& hooks) {
            // Restore writes only the changes and leaves the network settings as the modules have
            // them.
            return RestoreLine(walk, path, manifest, {}, {.changesOnly = true, .network = false}, hooks);
        });
}

void LinePanel::showRowMenu(const QPoint& at) {
    // The menu opens only over a row; its actions keep the index and row from the moment it
    // opened.
    const QModelIndex index = table_->indexAt(at);
    if (!index.isValid()) return;
    QMenu menu(this);
    connect(menu.addAction(qText(Text("IDS_LINE_READ_INTO"))), &QAction::triggered, this,
            [this, index] { choose(index); });
    connect(menu.addAction(qText(Text("IDS_LINE_SAVE_MODULE"))), &QAction::triggered, this,
            [this, row = index.row()] { saveModule(row); });
    connect(menu.addAction(qText(Text("IDS_LINE_COMPARE_MODULE"))), &QAction::triggered, this,
            [this, row = index.row()] { compareModule(row); });
    // Blocks until an action is chosen or the menu is dismissed.
    menu.exec(table_->viewport()->mapToGlobal(at));
}

void LinePanel::saveModule(int row, QString path) {
    // Only the address goes into the work, because the module is probed again when the job runs.
    const FoundModule module = modules_->modules().at(std::size_t(row));
    const QString job = qText(Text("IDS_LINE_SAVE_MODULE")).remove("...");
    if (path.isEmpty()) path = QFileDialog::getSaveFileName(this, job, QString(), qText(Text("IDS_ALL_FORMS_FILTER")));
    if (path.isEmpty()) return;
    runJob(
        job,
        [address = module.address, file = path.toStdString()](LineWalk& walk, const JobHooks& hooks, std::string&) {
            const std::optional<FoundModule> found = moduleAt(walk, address, hooks);
            if (!found) return false;
            // Reads the module into the walk's document; an empty result means the read succeeded.
            std::string why = ReadFoundModule(walk.document(), *found);
            // The save is tried only after a good read, and a failed save that gave no reason is
            // reported as "not saved".
            if (why.empty() && !walk.document().OnSaveDocument(file, why, FormForPath(file)) && why.empty())
                why = "not saved";
            // Each outcome is reported, either as "saved to" with the file or as the reason; the
            // job succeeds only with no reason.
            hooks.report(address, found->modelText(), why.empty() ? "saved to " + file : why);
            return why.empty();
        },
        qText(Text("IDS_LINE_JOB_DONE")));
}

void LinePanel::compareModule(int row, QString path) {
    const FoundModule module = modules_->modules().at(std::size_t(row));
    const QString job = qText(Text("IDS_LINE_COMPARE_MODULE")).remove("...");
    if (path.isEmpty()) path = QFileDialog::getOpenFileName(this, job, QString(), qText(Text("IDS_ALL_FORMS_FILTER")));
    if (path.isEmpty()) return;
    runJob(
        job,
        [address = module.address, file = path.toStdString()](LineWalk& walk, const JobHooks& hooks,
                                                              std::string& note) {
            const std::optional<FoundModule> found = moduleAt(walk, address, hooks);
            if (!found) return false;
            // Each finding is counted and reported as its label, backup value and module value,
            // separated by tabs.
            int differing = 0;
            std::string problem;
            const bool ran = CompareFoundModule(
                walk.document(), *found, file,
                [&](const AuditFinding& finding) {
                    ++differing;
                    hooks.report(address, finding.model,
                                 finding.label + "\t" + finding.backupValue + "\t" + finding.moduleValue);
                },
                problem);
            // A comparison that could not run reports its problem under the module's model text.
            if (!ran) hooks.report(address, found->modelText(), problem);
            // The note is written only when differences were found: 1 gives the singular text, and
            // 3 gives the count formatted into the plural text.
            if (ran && differing)
                note =
                    differing == 1 ? Text("IDS_LINE_DIFFERING_ONE") : FormatText(Text("IDS_LINE_DIFFERING"), differing);
            return ran;
        },
        qText(Text("IDS_STRING152")));
}

void LinePanel::choose(const QModelIndex& index) {
    if (!index.isValid()) return;
    const FoundModule& module = modules_->modules()[std::size_t(index.row())];
    // A row with no known model cannot become the document's, so the state label says why and no
    // signal is emitted.
    if (module.model == kNoModel) {
        state_->setText(qText(FormatTextArgs(Text("IDS_LINE_UNKNOWN_MODEL"), module.address, module.name.c_str())));
        return;
    }
    emit moduleChosen(module);
}

}  // namespace vantor::gui
