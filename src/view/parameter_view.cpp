/*
 * Shows the document's parameters as a tree: ParameterTreeModel holds the rows, RowFilter narrows
 * them by text and marks, and the QTreeView shows the filtered rows. Opening a branch asks
 * ExpansionReader to read its unread parameters, and SampledRows fills the scanner rows from the
 * device's scan thread; both report back by marking rows changed. The current row sets
 * selectedParameter_ and the document's selected element, which the context menu commands and the
 * read, write and no-data actions then use. The troubled-row actions search from the current row
 * and reveal the hit, switching the filter off if it hides that row.
 */
#include "view/parameter_view.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "document/configuration_document.h"
#include "platform/settings_store.h"
#include "text/texts.h"
#include "view/expansion_memory.h"
#include "view/expansion_reader.h"
#include "view/link_jobs.h"
#include "view/parameter_delegate.h"
#include "view/parameter_tree_model.h"
#include "view/row_filter.h"
#include "view/sampled_rows.h"
#include "view/troubled_navigation.h"
#include "view/value_edit_keys.h"

namespace vantor::gui {
namespace {

// Default width of each model column, used when the stored width is missing or outside 1 to 9999.
constexpr int kInitialWidths[ParameterTreeModel::ColumnCount] = {360, 100, 180, 90, 220};

// Settings key of one column's width, e.g. column 2 gives "ParameterViewColumn2".
std::string ColumnWidthName(int column) { return "ParameterViewColumn" + std::to_string(column); }

QString QText(const char* key) { return QString::fromStdString(Text(key)); }

// A menu entry text "Label\tShortcut" as label and key sequence.
QAction* MenuAction(const char* key, QObject* parent) {
    // Only the part after the first tab becomes the shortcut; a text without a tab gives an action
    // with no shortcut.
    const QStringList parts = QText(key).split('\t');
    auto* action = new QAction(parts.value(0), parent);
    if (parts.size() > 1) action->setShortcut(QKeySequence(parts.value(1)));
    // The shortcut works while the view or any child of it, such as the tree, has focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

// The branch commands of a branch row's menu, by position.
enum BranchCommand { ReadBranch, WriteBranch, UpdateBranch, CompareBranch };

// The element a row belongs to: its own, or the one of the nearest branch above.
ObjectWithParameters* OwningElement(const RowNode* row) {
    // Walks up the parent chain; a row with no element at or above it gives null.
    for (; row; row = row->parent)
        if (ObjectWithParameters* element = row->element()) return element;
    return nullptr;
}

}  // namespace

// Member order matters: model_ needs linkJobs_, and sampled_ and reader_ need the model, the jobs
// and the progress bar built before them.
ParameterView::ParameterView(CPlimoDoc& document, UserInterface& ui, QWidget* parent)
    : QWidget(parent),
      document_(document),
      ui_(ui),
      linkJobs_(std::make_unique<LinkJobs>(document.session().linkLock())),
      model_(new ParameterTreeModel(document, ui, *linkJobs_, this)),
      filter_(new RowFilter(this)),
      sampled_(new SampledRows(document, *model_, *linkJobs_, this)),
      tree_(new QTreeView(this)),
      readProgress_(new QProgressBar(this)),
      reader_(std::make_unique<ExpansionReader>(document, *linkJobs_, *readProgress_)),
      previousAction_(MenuAction("IDR_MAINFRAME_MENUITEM_PREVPROB", this)),
      nextAction_(MenuAction("IDR_MAINFRAME_MENUITEM_NEXTPROB", this)) {
    // The filter wraps the model before the tree gets it, so every tree index is a filter index
    // and must be mapped to the source with SourceIndex or mapFromSource.
    filter_->setSourceModel(model_);
    tree_->setModel(filter_);
    tree_->setItemDelegate(new ParameterDelegate(*model_, tree_));
    tree_->setUniformRowHeights(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree_->setExpandsOnDoubleClick(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->header()->setStretchLastSection(true);
    tree_->header()->setSectionsMovable(false);
    // Value editing keys act on the Value column only.
    new ValueEditKeys(*tree_, ParameterTreeModel::Value);
    // Built only once the tree has its model, since it keeps expansion through the filter's
    // indexes.
    expansion_ = std::make_unique<ExpansionMemory>(*tree_, *filter_);
    restoreColumnWidths();

    // buildFilterLine adds its row through layout(), so this layout must exist first; the filter
    // line lands above the tree because it is added before it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    buildFilterLine();
    layout->addWidget(tree_);
    layout->addWidget(readProgress_);
    setFocusProxy(tree_);

    // Added to the view so their shortcuts work anywhere inside it, not only from a menu.
    addAction(previousAction_);
    addAction(nextAction_);
    connect(previousAction_, &QAction::triggered, this, &ParameterView::previousTroubled);
    connect(nextAction_, &QAction::triggered, this, &ParameterView::nextTroubled);
    connect(tree_, &QTreeView::customContextMenuRequested, this, &ParameterView::showContextMenu);
    connect(tree_, &QTreeView::expanded, this, &ParameterView::readWhenOpen);
    // A finished read repaints only that parameter's row, and only if the parameter still has one.
    connect(reader_.get(), &ExpansionReader::parameterRead, this, [this](Parameter* parameter) {
        if (const RowNode* row = model_->rowOf(parameter)) model_->rowChanged(*row);
    });
    // Every change of current row, by mouse, keys or showRow, updates the selection state that the
    // actions use.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentRowChanged(current); });
}

// Widths are saved here and read back in the constructor and in fill.
ParameterView::~ParameterView() { saveColumnWidths(); }

void ParameterView::buildFilterLine() {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(2, 2, 2, 0);
    filterText_ = new QLineEdit(this);
    filterText_->setPlaceholderText(QString::fromStdString(TextByKey("IDC_EDIT_FILTERIDD_PARAMETER_VIEW_")));
    filterText_->setClearButtonEnabled(true);
    onlyMarked_ = new QCheckBox(QString::fromStdString(TextByKey("IDC_CHECK_MARKEDIDD_PARAMETER_VIEW_")), this);
    line->addWidget(filterText_, 1);
    line->addWidget(onlyMarked_);
    static_cast<QVBoxLayout*>(layout())->addLayout(line);
    // Escape in the filter box clears it.
    auto* clearFilter = new QAction(filterText_);
    clearFilter->setShortcut(Qt::Key_Escape);
    clearFilter->setShortcutContext(Qt::WidgetShortcut);
    filterText_->addAction(clearFilter);
    connect(clearFilter, &QAction::triggered, filterText_, &QLineEdit::clear);
    // Each change of the text or of the marked box goes through changeFilter so the expansion
    // survives filtering.
    connect(filterText_, &QLineEdit::textChanged, this,
            [this](const QString& text) { changeFilter([&] { filter_->setText(text); }); });
    connect(onlyMarked_, &QCheckBox::toggled, this,
            [this](bool on) { changeFilter([&] { filter_->setOnlyMarked(on); }); });
    setTabOrder(filterText_, onlyMarked_);
    setTabOrder(onlyMarked_, tree_);
}

// Expansion is remembered only when the filter turns active; while it stays active every row is
// expanded, and when it turns inactive the remembered state comes back. Going from one active
// filter to another remembers nothing new, so the state from before the first filter is the one
// restored.
void ParameterView::changeFilter(const std::function<void()>& change) {
    const bool wasActive = filter_->active();
    if (!wasActive) expansion_->remember();
    change();
    if (filter_->active())
        tree_->expandAll();
    else if (wasActive)
        expansion_->restore();
}

void ParameterView::restoreColumnWidths() {
    const auto settings = OpenSettings(SettingsScope::PerUser);
    for (int column = 0; column < ParameterTreeModel::ColumnCount; ++column) {
        const auto width = settings->readInteger(ColumnWidthName(column));
        // A stored width counts only from 1 to 9999; e.g. 0 or 20000 gives the column its default.
        tree_->header()->resizeSection(
            column, width && *width > 0 && *width < 10000 ? static_cast<int>(*width) : kInitialWidths[column]);
    }
}

void ParameterView::saveColumnWidths() const {
    const auto settings = OpenSettings(SettingsScope::PerUser);
    for (int column = 0; column < ParameterTreeModel::ColumnCount; ++column)
        settings->writeInteger(ColumnWidthName(column),
                               static_cast<std::uint32_t>(tree_->header()->sectionSize(column)));
}

// Queued rows are dropped first so pending reads and queued samples never reach rows of the old
// model.
void ParameterView::fill() {
    ui_.waitCursor(true);
    dropRows();
    model_->fill();
    // The model's reset can change the column widths, so the saved widths are applied again.
    restoreColumnWidths();  // a reset of the model may have changed them
    // Opens the first top-level row, then the device branch if the model has one.
    const QModelIndex root = filter_->mapFromSource(model_->index(0, 0));
    tree_->expand(root);
    if (const RowNode* device = model_->deviceBranchRow())
        tree_->expand(filter_->mapFromSource(model_->indexOf(device)));
    // Scanning starts only after the rows exist, so samples find their rows.
    sampled_->start();
    ui_.waitCursor(false);
}

void ParameterView::updateAllViews() { model_->refresh(); }

void ParameterView::dropRows() {
    reader_->drop();
    sampled_->dropQueued();
    // Cleared before the model so no pointer into the old rows stays selected.
    selectedParameter_ = nullptr;
    model_->clear();
}

void ParameterView::onCurrentRowChanged(const QModelIndex& current) {
    // An invalid index clears both the selected parameter and the document's selected element.
    const RowNode* row = current.isValid() ? model_->node(SourceIndex(current)) : nullptr;
    selectedParameter_ = row ? row->parameter() : nullptr;
    document_.selectedElement = OwningElement(row);
    emit selectedElementChanged();
}

void ParameterView::readWhenOpen(const QModelIndex& expanded) {
    const RowNode* row = model_->node(SourceIndex(expanded));
    // Does nothing unless the ReadWhenOpen option is on.
    if (!row || !ui_.option(OptionSwitch::ReadWhenOpen)) return;
    const std::string noData = Text("IDS_NODATA");
    std::vector<Parameter*> due;
    // Only direct children are read; sampled rows, rows without a parameter and parameters already
    // read or in error are skipped, so reopening a branch reads just what still shows the
    // IDS_NODATA text.
    for (const auto& child : row->children) {
        Parameter* parameter = child->parameter();
        if (!parameter || child->sampledParameter || parameter->name == "    ") continue;
        if (parameter->valueText != noData || !parameter->errorText.empty()) continue;
        due.push_back(parameter);
    }
    reader_->read(due);
}

QMenu* ParameterView::contextMenuFor(const QModelIndex& index) {
    const RowNode* row = index.isValid() ? model_->node(SourceIndex(index)) : nullptr;
    // Non-tree rows and scanner rows get no menu, which showContextMenu takes as nothing to show.
    if (!row || row->role != RowRole::Tree || row->inScanners) return nullptr;
    // Making the row current first updates selectedParameter_, which the parameter commands act
    // on.
    tree_->setCurrentIndex(index);
    if (auto* branch = dynamic_cast<DescBranch*>(row->element())) {
        auto* menu = new QMenu(this);
        static const char* const kEntries[] = {"IDR_MENU_TREE_ID_BRANCH_READ", "IDR_MENU_TREE_ID_BRANCH_WRITE",
                                               "IDR_MENU_TREE_ID_BRANCH_UPDATE", "IDR_MENU_TREE_ID_BRANCH_COMPARE"};
        // Entries follow the BranchCommand order, so kEntries and the enum must stay in step.
        for (int command = ReadBranch; command <= CompareBranch; ++command)
            connect(menu->addAction(QText(kEntries[command])), &QAction::triggered, this,
                    [this, branch, command] { runOnBranch(branch, command); });
        return menu;
    }
    const Parameter* parameter = row->parameter();
    // Sampled rows and rows that are neither branch nor parameter get no menu.
    if (!parameter || row->sampledParameter) return nullptr;
    auto* menu = new QMenu(this);
    connect(menu->addAction(QText("IDR_MENU_PARAMETER_ID_PARAMETER_READ")), &QAction::triggered, this,
            &ParameterView::readSelectedParameter);
    // Write is offered only for user-editable parameters.
    if (parameter->userEditable)
        connect(menu->addAction(QText("IDR_MENU_PARAMETER_ID_PARAMETER_WRITE")), &QAction::triggered, this,
                &ParameterView::saveSelectedParameter);
    menu->addSeparator();
    connect(menu->addAction(QText("IDR_MENU_PARAMETER_ID_PARAMETER_NODATA")), &QAction::triggered, this,
            &ParameterView::setSelectedToNoData);
    return menu;
}

void ParameterView::showContextMenu(const QPoint& position) {
    QMenu* menu = contextMenuFor(tree_->indexAt(position));
    if (!menu) return;
    // The popup deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(tree_->viewport()->mapToGlobal(position));
}

void ParameterView::runOnBranch(ObjectWithParameters* element, int command) {
    // The document commands act on its selected branch, so it is set first; the default case
    // covers CompareBranch.
    document_.selectedElement = dynamic_cast<DescBranch*>(element);
    switch (command) {
    case ReadBranch: document_.ReadAll(TreeScope::SelectedBranch); break;
    case WriteBranch: document_.WriteAll(TreeScope::SelectedBranch); break;
    case UpdateBranch: document_.WriteChanges(TreeScope::SelectedBranch); break;
    default: document_.Compare(TreeScope::SelectedBranch); break;
    }
}

Parameter* ParameterView::selectedParameterOrWarn() {
    // Warns and returns null when no parameter row is current.
    if (!selectedParameter_)
        ui_.message(Text("IDS_STRING184"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Warning, MessageButtons::Ok);
    return selectedParameter_;
}

void ParameterView::readSelectedParameter() {
    // Views are refreshed only when the document reports success.
    if (Parameter* parameter = selectedParameterOrWarn(); parameter && document_.ReadParameterTask(*parameter))
        updateAllViews();
}

void ParameterView::saveSelectedParameter() {
    if (Parameter* parameter = selectedParameterOrWarn(); parameter && document_.WriteParameterTask(*parameter))
        updateAllViews();
}

void ParameterView::setSelectedToNoData() {
    Parameter* parameter = selectedParameterOrWarn();
    if (!parameter) return;
    parameter->valueText = Text("IDS_NODATA");
    parameter->ClearError();
    // Clearing the change flags too means the parameter no longer counts as changed.
    parameter->valueChanged = parameter->editableChanged = parameter->ownerChanged = 0;
    updateAllViews();
}

void ParameterView::previousTroubled() { findTroubled(SearchDirection::Backward); }

void ParameterView::nextTroubled() { findTroubled(SearchDirection::Forward); }

void ParameterView::findTroubled(SearchDirection direction) {
    const QModelIndex current = tree_->currentIndex();
    const RowNode* start = current.isValid() ? model_->node(SourceIndex(current)) : nullptr;
    // With no current row the search still runs as long as the document has a root branch.
    if (!start && !document_.rootBranch()) return;
    ui_.waitCursor(true);
    // Searches below the device branch row from start, which may be null.
    const RowNode* found = FindTroubled(start, model_->deviceBranchRow(), direction);
    ui_.waitCursor(false);
    // No hit gives an information message and leaves the current row as it was.
    if (!found) {
        ui_.message(Text("IDS_STRING205"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    showRow(*found);
}

void ParameterView::showFirstTroubled() {
    // Silent when nothing is found.
    if (const RowNode* found = FirstTroubled(model_->deviceBranchRow())) showRow(*found);
}

void ParameterView::showRow(const RowNode& row) {
    QModelIndex shown = filter_->mapFromSource(model_->indexOf(&row));
    if (!shown.isValid()) {  // filtered out: the search goes past the filter
        // Clearing both controls fires changeFilter, which turns the filter off and restores the
        // remembered expansion before the row is mapped again.
        filterText_->clear();
        onlyMarked_->setChecked(false);
        shown = filter_->mapFromSource(model_->indexOf(&row));
    }
    // Each ancestor is expanded so the row is visible before it becomes current.
    for (QModelIndex above = shown.parent(); above.isValid(); above = above.parent()) tree_->expand(above);
    tree_->setCurrentIndex(shown);
    tree_->scrollTo(shown);
}

}  // namespace vantor::gui
