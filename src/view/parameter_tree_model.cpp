/*
 * A Qt tree model over RowNode trees built from the document's branches, with each index's
 * internal pointer pointing at its node. fill rebuilds everything: a fixed configuration row
 * holding the device branch (or a placeholder) and, when present, the scanners branch with its
 * column-title row. It maps each parameter to its row and propagates error flags upwards. data
 * derives text, colour, icons and check states per role. Edits and sampling toggles go through
 * setData, and the editing helper's callback refreshes the changed row and every row above it.
 */
#include "view/parameter_tree_model.h"

#include <QAbstractProxyModel>
#include <QColor>
#include <QFont>

#include "document/configuration_document.h"
#include "models/device_models.h"
#include "platform/string_utils.h"
#include "text/texts.h"
#include "view/row_icons.h"

namespace vantor::gui {
namespace {

constexpr int kRootImage = 25;
constexpr int kPlaceholderImage = 1;

// Builds nodes from the rows the tree inserts; row ids are positions in `nodes`.
class NodeSink : public RowSink {
public:
    // The top node takes slot 0, so kTopRow resolves to it.
    explicit NodeSink(RowNode& top) { nodes_.push_back(&top); }
    // Each new node is appended, so its id is its slot: the first row inserted gets id 1.
    RowId addRow(RowId parent, const RowEntry& row) override {
        auto node = std::make_unique<RowNode>();
        node->entry = row;
        nodes_.push_back(nodeOf(parent)->addChild(std::move(node)));
        return static_cast<RowId>(nodes_.size()) - 1;
    }
    RowNode* nodeOf(RowId id) const { return nodes_[id == kTopRow ? 0 : static_cast<std::size_t>(id)]; }

private:
    std::vector<RowNode*> nodes_;
};

std::unique_ptr<RowNode> FixedRow(RowRole role, const std::string& text, int image) {
    auto node = std::make_unique<RowNode>();
    node->role = role;
    node->entry.text = text;
    // Normal and selected images are the same.
    node->entry.image = node->entry.selectedImage = image;
    return node;
}

// Colours are packed with red in the low byte: 0x0000FF gives red 255, green 0, blue 0.
QColor ToQColor(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A value never written because it holds no data is no exchange error.
bool IsExchangeError(const Parameter& parameter) {
    // The error colour counts only when the outcome is not NoData.
    return parameter.RowColour() == RowColour::kError && parameter.outcome != ExchangeOutcome::NoData;
}

template <class Visit>
void ForEachNode(RowNode& node, Visit&& visit) {
    visit(node);
    for (auto& child : node.children) ForEachNode(*child, visit);
}

// The scanners branch's rows: flagged, the sampled ones with their period, and the
// column titles as the first child.
void PrepareScannersRows(RowNode& scanners) {
    ForEachNode(scanners, [](RowNode& node) {
        node.inScanners = true;
        const Parameter* parameter = node.parameter();
        // Only parameters whose sampling is prepared become sampled rows, and their period text is
        // cached on the row.
        node.sampledParameter = parameter && parameter->SamplingPrepared();
        if (node.sampledParameter) node.sampled.period = parameter->SamplingPeriodText();
    });
    auto header = FixedRow(RowRole::Header, Text("IDS_STRING260"), -1);
    header->parent = &scanners;
    header->inScanners = true;
    // The title row goes first, so every other child moves down one place.
    scanners.children.insert(scanners.children.begin(), std::move(header));
    // Positions are renumbered because index() and indexOf rely on node->row matching the child's
    // place: the old row 0 becomes 1.
    for (std::size_t i = 0; i < scanners.children.size(); ++i) scanners.children[i]->row = static_cast<int>(i);
}

}  // namespace

ParameterTreeModel::ParameterTreeModel(CPlimoDoc& document, UserInterface& ui, LinkJobs& jobs, QObject* parent)
    : QAbstractItemModel(parent), document_(document), ui_(ui), editing_(document, ui, jobs) {
    // Parameters that have no row are ignored.
    editing_.parameterChanged = [this](const Parameter& parameter) {
        if (const RowNode* row = rowOf(&parameter)) rowChanged(*row);
    };
}

ParameterTreeModel::~ParameterTreeModel() = default;

void ParameterTreeModel::fill() {
    beginResetModel();
    root_ = std::make_unique<RowNode>();
    deviceBranch_ = scanners_ = nullptr;
    parameterRows_.clear();
    // root_ stays invisible; the configuration row is its only child and the sink's top row.
    RowNode* configuration = root_->addChild(FixedRow(RowRole::Root, Text("IDS_STRING212"), kRootImage));
    NodeSink sink(*configuration);
    const ViewInsertion insertion{sink, showIndexes(), ModelStatusRowLabels(document_.deviceModel())};
    if (DescBranch* tree = document_.rootBranch()) {
        // deviceBranch_ is the node for the id that the branch's insertion returns.
        deviceBranch_ = sink.nodeOf(tree->InsertIntoView(insertion, kTopRow));
    } else {
        auto placeholder = FixedRow(RowRole::Placeholder, Text("IDS_STRING693"), kPlaceholderImage);
        placeholder->entry.value = Text("IDS_STRING694");
        deviceBranch_ = configuration->addChild(std::move(placeholder));
    }
    // The scanners rows are built only when both the scanners branch and a device model exist.
    if (DescBranch* sampled = document_.scannersBranch(); sampled && document_.deviceModel()) {
        scanners_ = sink.nodeOf(sampled->InsertIntoView(insertion, kTopRow));
        PrepareScannersRows(*scanners_);
    }
    ForEachNode(*root_, [this](RowNode& node) {
        // The map is built after all rows exist; emplace keeps the first row if a parameter
        // appears twice.
        if (const Parameter* parameter = node.parameter()) parameterRows_.emplace(parameter, &node);
    });
    markErrorsBelow(*root_);
    endResetModel();
}

void ParameterTreeModel::clear() {
    beginResetModel();
    // With no root, node() returns null for the invisible root, so the view shows no rows.
    root_.reset();
    deviceBranch_ = scanners_ = nullptr;
    parameterRows_.clear();
    endResetModel();
}

void ParameterTreeModel::refresh() {
    if (!root_) return;
    markErrorsBelow(*root_);
    // Emits one dataChanged over all columns of each node's children instead of a reset, so the
    // view keeps its expansion and selection.
    ForEachNode(*root_, [this](RowNode& node) {
        if (!node.children.empty())
            emit dataChanged(indexOf(node.children.front().get()),
                             indexOf(node.children.back().get(), ColumnCount - 1));
    });
}

void ParameterTreeModel::rowChanged(const RowNode& node) {
    emitChanged(node);
    // The branch rows above may change colour.
    if (!root_) return;
    markErrorsBelow(*root_);
    // Ancestors up to, but not including, the invisible root are refreshed.
    for (const RowNode* above = node.parent; above && above != root_.get(); above = above->parent) emitChanged(*above);
}

void ParameterTreeModel::emitChanged(const RowNode& node) {
    emit dataChanged(indexOf(&node), indexOf(&node, ColumnCount - 1));
}

bool ParameterTreeModel::markErrorsBelow(RowNode& node) {
    bool below = false;
    for (auto& child : node.children) {
        const Parameter* parameter = child->parameter();
        // Sampled rows carry their own error text and do not colour the branch above them.
        const bool own = parameter && !child->sampledParameter && IsExchangeError(*parameter);
        // The recursive call comes first in the expression so every child subtree is marked; a
        // short-circuit would skip it once an error is found.
        below = markErrorsBelow(*child) || own || below;
    }
    node.errorBelow = below;
    return below;
}

bool ParameterTreeModel::showIndexes() const { return ui_.option(OptionSwitch::ShowIndexes); }

RowNode* ParameterTreeModel::node(const QModelIndex& index) const {
    // An invalid index stands for the invisible root, which is null after clear().
    return index.isValid() ? static_cast<RowNode*>(index.internalPointer()) : root_.get();
}

QModelIndex ParameterTreeModel::indexOf(const RowNode* node, int column) const {
    // Both null and root_ map to the invisible root's invalid index.
    if (!node || node == root_.get()) return {};
    return createIndex(node->row, column, const_cast<RowNode*>(node));
}

RowNode* ParameterTreeModel::rowOf(const Parameter* parameter) const {
    const auto found = parameterRows_.find(parameter);
    return found == parameterRows_.end() ? nullptr : found->second;
}

QModelIndex ParameterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const RowNode* above = node(parent);
    // Out-of-range rows or columns, or a missing tree, give an invalid index.
    if (!above || row < 0 || row >= static_cast<int>(above->children.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, above->children[static_cast<std::size_t>(row)].get());
}

QModelIndex ParameterTreeModel::parent(const QModelIndex& child) const {
    const RowNode* below = child.isValid() ? node(child) : nullptr;
    return below ? indexOf(below->parent) : QModelIndex();
}

int ParameterTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) return 0;
    const RowNode* above = node(parent);
    return above ? static_cast<int>(above->children.size()) : 0;
}

int ParameterTreeModel::columnCount(const QModelIndex&) const { return ColumnCount; }

std::string ParameterTreeModel::cellText(const RowNode& row, int column) const {
    const RowEntry& entry = row.entry;
    switch (row.role) {
    case RowRole::Root: return column == Description ? entry.text : std::string();
    case RowRole::Placeholder: return column == Description ? entry.text : column == Value ? entry.value : "";
    // The title row shows a title per column; column 3 has none.
    case RowRole::Header: {
        static const char* const kTitles[] = {"IDS_STRING260", "IDS_STRING261", "IDS_STRING211", nullptr,
                                              "IDS_STRING217"};
        return kTitles[column] ? Text(kTitles[column]) : std::string();
    }
    case RowRole::Tree: break;
    }
    if (const Parameter* parameter = row.parameter()) {
        // Sampled rows show their cached sample values, with the sampling period in the Name
        // column.
        if (row.sampledParameter) {
            switch (column) {
            case Description: return showIndexes() ? parameter->SampledDescription() : parameter->description;
            case Name: return row.sampled.period;
            case Value: return row.sampled.value;
            case Error: return row.sampled.error;
            default: return {};
            }
        }
        const ParameterRow cells = parameter->Row(showIndexes());
        switch (column) {
        case Description: return parameter->description;
        case Name: return cells.name;
        case Value: return cells.value;
        case User: return cells.owner;
        // Any other column shows the error text.
        default: return cells.error;
        }
    }
    if (ObjectWithParameters* element = row.element()) {
        if (column == Description) return entry.text;
        if (column != Name || !showIndexes()) return {};
        SilentUserInterface quiet;  // a mixed numbering was reported when the tree was built
        const int number = element->GetElementNumber(quiet);
        // An element number of 3 shows as "(3)"; a negative number shows nothing.
        return number < 0 ? std::string() : "(" + std::to_string(number) + ")";
    }
    if (column == Description) return entry.text;
    if (column != Value) return {};
    // Other rows show a received sample value first.
    if (row.sampled.received) return row.sampled.value;
    // Decoding rows of a parameter named CodP, compared without regard to case, take their text
    // from the code row at decodingRow.
    if (entry.kind == RowKind::Decoding && entry.parameter && equalsIgnoringCase(entry.parameter->name, "CodP"))
        return entry.parameter->CodeRows().children[static_cast<std::size_t>(entry.decodingRow)];
    return entry.value;
}

std::uint32_t ParameterTreeModel::rowColour(const RowNode& row) const {
    // Sampled rows colour by their own error text, parameters by their outcome, and element rows
    // by errors below them.
    if (row.sampledParameter) return row.sampled.error.empty() ? RowColour::kNormal : RowColour::kError;
    if (const Parameter* parameter = row.parameter()) return parameter->RowColour();
    if (row.element()) return row.errorBelow ? RowColour::kError : RowColour::kNormal;
    return RowColour::kNormal;
}

QVariant ParameterTreeModel::data(const QModelIndex& index, int role) const {
    const RowNode* row = index.isValid() ? node(index) : nullptr;
    if (!row) return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(cellText(*row, column));
    case Qt::ToolTipRole: {
        const std::string text = cellText(*row, column);
        // Empty cells have no tooltip.
        return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
    }
    case Qt::ForegroundRole: return ToQColor(rowColour(*row));
    case Qt::TextAlignmentRole:
        // The Description and Error columns align left; the others align right.
        return QVariant::fromValue((column == Description || column == Error ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    case Qt::FontRole:
        if (row->role != RowRole::Header) return {};
        {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    case Qt::DecorationRole:
        if (column != Description || row->role == RowRole::Header || row->sampledParameter) return {};
        return RowIcon(row->entry.image);
    case Qt::CheckStateRole: {
        const Parameter* parameter = row->parameter();
        // Check boxes appear only in the Description column of sampled rows, except for the
        // parameter named r.oe.s.
        if (column != Description || !row->sampledParameter || equalsIgnoringCase(parameter->name, "r.oe.s")) return {};
        return parameter->SamplingOn() ? Qt::Checked : Qt::Unchecked;
    }
    default: return {};
    }
}

bool ParameterTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    RowNode* row = index.isValid() ? node(index) : nullptr;
    if (!row) return false;
    if (role == Qt::CheckStateRole) {
        Parameter* parameter = row->parameter();
        if (!row->sampledParameter || !parameter) return false;
        // Checking a row starts sampling, and unchecking it stops sampling.
        if (value.value<Qt::CheckState>() == Qt::Checked)
            parameter->StartSampling();
        else
            parameter->StopSampling();
        emitChanged(*row);
        return true;
    }
    if (role != Qt::EditRole) return false;
    const std::string oldText = cellText(*row, index.column());
    // The commit gets the cell's current text alongside the new one; a rejected edit changes
    // nothing and returns false.
    if (!editing_.commit(*row, index.column(), oldText, value.toString().toStdString())) return false;
    rowChanged(*row);
    return true;
}

Qt::ItemFlags ParameterTreeModel::flags(const QModelIndex& index) const {
    const RowNode* row = index.isValid() ? node(index) : nullptr;
    if (!row) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the editing helper has an editor for it.
    if (editing_.editorFor(*row, index.column()) != ValueEditor::None) flags |= Qt::ItemIsEditable;
    // A cell is user-checkable exactly when data() gives it a check state.
    if (index.column() == Description && data(index, Qt::CheckStateRole).isValid()) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ParameterTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    static const char* const kTitles[] = {"IDS_STRING213", "IDS_STRING214", "IDS_STRING211", "IDS_STRING216",
                                          "IDS_STRING217"};
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromStdString(Text(kTitles[section]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == Description || section == Error ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    return {};
}

}  // namespace vantor::gui

namespace vantor::gui {

QModelIndex SourceIndex(const QModelIndex& index) {
    QModelIndex source = index;
    // Unwraps each proxy model in turn until it reaches an index of the underlying model.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    return source;
}

}  // namespace vantor::gui
