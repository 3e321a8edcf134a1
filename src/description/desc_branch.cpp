/*
 * Holds one branch of the description tree. It keeps its parameter templates and sub-branches, and
 * memberOrder_ records for each member in turn whether a parameter or a branch comes next. After
 * Build it also holds the Parameter objects made from those templates. Build must run before
 * anything walks parameters: it works out the branch's position, expands its name, builds the
 * sub-branches and then creates its own parameters with data indexes. Read, write and compare run
 * the branch's own part and then each sub-branch, adding up the counts. ForEachMember interleaves
 * parameters and sub-branches in description order for the walks and for the view insertion.
 */
#include "description/desc_branch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "description/description_names.h"
#include "params/type_names.h"
#include "platform/string_utils.h"
#include "platform/user_interface.h"
#include "text/texts.h"

namespace vantor {

namespace {

// The last two characters of `name` when they are `mark` followed by one character:
// that character's number (as atol reads it), the two removed from `name`.
bool takeSuffix(std::string& name, char mark, int& number) {
    // With "Out*4" and mark '*' this sets 4 and leaves "Out". A non-digit last character gives 0,
    // as atol reads it.
    if (name.size() < 2 || name[name.size() - 2] != mark) return false;
    number = static_cast<int>(std::atol(name.substr(name.size() - 1).c_str()));
    name.resize(name.size() - 2);
    return true;
}

// "float:2" and the like: a base type with a fixed number of decimal places.
bool splitDecimalPlaces(const std::string& definition, std::string& base, int& places) {
    // Only these bases, compared ignoring case, take a place count, and only 1, 2 or 3 places.
    // "float:2" gives "float" and 2, while "float:4" stays whole as the type.
    static const char* const kBases[] = {"int", "CLK_frm", "stored_dot", "int16", "float"};
    const auto elements = typeElements(definition);
    if (elements.size() < 2) return false;
    if (std::none_of(std::begin(kBases), std::end(kBases),
                     [&](const char* b) { return equalsIgnoringCase(elements[0], b); }))
        return false;
    if (elements[1] != "1" && elements[1] != "2" && elements[1] != "3") return false;
    base = elements[0];
    places = elements[1][0] - '0';
    return true;
}

// Rows under a parameter that decode its value: label keys by parameter name.
struct DecodingRows {
    const char* parameter;
    int firstKey;  // IDS_STRING<firstKey> ... for `rows` rows
    int rows;
};
// Row i of an entry is labelled IDS_STRING<firstKey + i>, so the four "r.cn" rows use keys 858 to
// 861.
constexpr DecodingRows kDecodingRows[] = {{"CodP", 853, 5}, {"r.cn", 858, 4}, {"s.do", 862, 4}};
constexpr int kDecodingImage = 38;
constexpr int kActuatorTypeImage = 30;

}  // namespace

DescBranch::DescBranch(std::string name, int count, int index, int image, int selectedImage)
    : count_(count), index_(index), image_(image), selectedImage_(selectedImage) {
    name_ = std::move(name);
}

// Sub-branches are copied deeply, but the built parameters_ are not copied. When the branch equal
// to `watched` is copied, its copy's address goes to *copyOfWatched, so a caller can find the same
// branch inside the copy.
std::unique_ptr<DescBranch> DescBranch::Clone(const DescBranch* watched, DescBranch** copyOfWatched) const {
    auto copy = std::make_unique<DescBranch>(name_, count_, index_, image_, selectedImage_);
    copy->members_ = members_;
    copy->memberOrder_ = memberOrder_;
    copy->networkParameters_ = networkParameters_;
    for (const auto& sub : subBranches_) copy->subBranches_.push_back(sub->Clone(watched, copyOfWatched));
    if (this == watched && copyOfWatched) *copyOfWatched = copy.get();
    return copy;
}

void DescBranch::addParameterMember(const DescParameter& parameter) {
    members_.push_back(parameter);
    // false marks a parameter and true a branch. Each add appends one flag, so the flags follow
    // the description's member order.
    memberOrder_.push_back(false);
}

void DescBranch::addBranchMember(std::unique_ptr<DescBranch> branch) {
    subBranches_.push_back(std::move(branch));
    memberOrder_.push_back(true);
}

template <typename Own, typename Sub>
ExchangeCounts DescBranch::extended(ParameterExchange& link, Own own, Sub sub) {
    // A cancelled link gives zero counts and skips this branch's subtree. Because the check
    // happens at each branch, a cancel during a walk takes effect at the next branch visited.
    if (link.cancelled()) return {};
    ExchangeCounts counts = own();
    for (const auto& branch : subBranches_) counts += sub(*branch);
    return counts;
}

ExchangeCounts DescBranch::CompareValues(ParameterExchange& link) {
    return extended(
        link, [&] { return InvisibleElement::CompareValues(link); },
        [&](DescBranch& b) { return b.CompareValues(link); });
}

ExchangeCounts DescBranch::ReadValues(ParameterExchange& link) {
    return extended(
        link, [&] { return InvisibleElement::ReadValues(link); }, [&](DescBranch& b) { return b.ReadValues(link); });
}

ExchangeCounts DescBranch::WriteValues(ParameterExchange& link, int mode) {
    return extended(
        link, [&] { return InvisibleElement::WriteValues(link, mode); },
        [&](DescBranch& b) { return b.WriteValues(link, mode); });
}

void DescBranch::ResetValues() {
    // Resetting has no cancel check, so it always reaches every sub-branch.
    InvisibleElement::ResetValues();
    for (const auto& sub : subBranches_) sub->ResetValues();
}

int DescBranch::Build(bool indexed, int base, UserInterface& ui) {
    // The numbering runs modulo 2^32 like the 32-bit data index it gives: a description
    // nesting "*9" deep enough cannot overflow it.
    using Wrapping = std::uint32_t;
    // Position = count × base + index − 1; with parent position 2, count 4 and index 3 this is
    // 4×2+3−1 = 10.
    Wrapping position = Wrapping(count_) * Wrapping(base) + Wrapping(index_) - 1;
    int digit = 0;
    // "*d" is taken before "+d", so a name with both must end "+d*d". "X+1*2" gives ×2 and then
    // +1, while "X*2+1" only adds 1 and keeps "X*2" in its name.
    if (takeSuffix(name_, '*', digit)) position *= Wrapping(digit);
    if (takeSuffix(name_, '+', digit)) {
        position += Wrapping(digit);
        // The added digit also shifts the index used in the name, except for a branch named "K20".
        if (name_ != "K20") index_ += digit;
    }
    // A repeated branch shows its index in the name: "#" is replaced by " <index>" and appended
    // when absent, so "Out" with index 2 becomes "Out 2". Additional output status names first add
    // 8 to the index.
    if (count_ > 1) {
        if (name_.find('#') == std::string::npos) {
            if (isAdditionalOutputStatus(name_)) index_ += 8;
            name_ += '#';
        }
        replaceAll(name_, "#", " " + std::to_string(index_));
    }

    int stride = 1;
    // Sub-branches are built first because the data index below uses the largest span they return.
    // They count as indexed when this branch or any above it repeats, and they take this branch's
    // position as their base.
    for (const auto& sub : subBranches_)
        stride = std::max(stride, sub->Build(indexed || count_ > 1, static_cast<int>(position), ui));

    replaceAll(name_, "_", " ");
    // With position 10 and a largest sub-branch span of 3, the data index is 30; with count 4 the
    // returned span is 4 × 3 = 12.
    const auto dataIndex = static_cast<int>(Wrapping(stride) * position);
    for (const auto& member : members_) createParameter(member, indexed || count_ > 1, dataIndex, ui);
    // A branch holding one parameter and nothing else gives that parameter its own expanded name
    // as description.
    if (IsSingleParameterBranch()) parameters_.front()->description = name_;
    return static_cast<int>(Wrapping(count_) * Wrapping(stride));
}

void DescBranch::createParameter(const DescParameter& member, bool indexed, int dataIndex, UserInterface& ui) {
    std::unique_ptr<Parameter> p;
    // When allocation fails, one error message is shown and the parameter is not added.
    try {
        p = std::make_unique<Parameter>(member.name);
    } catch (const std::bad_alloc&) {
        ui.message(Text("IDS_STRING849"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    p->description = member.description;
    replaceAll(p->description, "_", " ");
    std::string base;
    int places = 0;
    if (splitDecimalPlaces(member.typeDefinition, base, places)) {
        p->type = base;
        p->decimalPlaces = places;
    } else {
        p->type = member.typeDefinition;
    }
    p->lowLimit = member.lowLimit;
    p->highLimit = member.highLimit;
    p->hasAttributes = member.hasAttributes ? 1 : 0;
    p->configurationValue = member.initValue;
    p->tableMode = member.tableMode;
    // A leading '!' is dropped from the name and makes the parameter not user-editable.
    if (!p->name.empty() && p->name.front() == '!') {
        p->name.erase(0, 1);
        p->userEditable = 0;
    }
    // Only indexed parameters get the branch's data index.
    if (indexed) {
        p->indexed = 1;
        p->dataIndex = dataIndex;
    }
    parameters_.push_back(std::move(p));
}

void DescBranch::PrepareScanning() {
    for (const auto& p : parameters_) p->PrepareSampling();
    for (const auto& sub : subBranches_) sub->PrepareScanning();
}

std::pair<std::size_t, std::size_t> DescBranch::TemplateSize() const {
    // Counts this branch as one, plus its parameter templates rather than built parameters, plus
    // all sub-branches. A branch with 3 templates and two leaf sub-branches of 2 each gives {3,
    // 7}.
    std::pair<std::size_t, std::size_t> size{1, members_.size()};
    for (const auto& sub : subBranches_) {
        const auto [branches, parameters] = sub->TemplateSize();
        size.first += branches;
        size.second += parameters;
    }
    return size;
}

bool DescBranch::IsSingleParameterBranch() const { return subBranches_.empty() && parameters_.size() == 1; }

std::variant<Parameter*, DescBranch*> DescBranch::SingleParameterOrSelf() {
    if (IsSingleParameterBranch()) return parameters_.front().get();
    return this;
}

Parameter* DescBranch::FindParameters(std::string_view name, std::map<int, Parameter*>* map, int* largestIndex,
                                      int* step, int wantedIndex) {
    // There are two modes. Given a map or largestIndex, every match in the subtree is collected
    // and null is returned. Otherwise the first match whose data index equals wantedIndex is
    // returned, this branch before its sub-branches.
    const bool collecting = map || largestIndex;
    if (Parameter* p = FindParameter(name)) {
        if (collecting) {
            // The map is keyed by the low 16 bits of the data index, so a later match with the
            // same low bits replaces an earlier one.
            if (map) (*map)[p->dataIndex & 0xFFFF] = p;
            if (largestIndex) {
                // While *step is 0 it becomes this data index minus *largestIndex at that moment:
                // largest 10 and then a match at 14 give step 4.
                if (step && *step == 0) *step = p->dataIndex - *largestIndex;
                *largestIndex = std::max(*largestIndex, p->dataIndex);
            }
        } else if (p->dataIndex == wantedIndex) {
            return p;
        }
    }
    for (const auto& sub : subBranches_) {
        Parameter* found = sub->FindParameters(name, map, largestIndex, step, wantedIndex);
        if (found && !collecting) return found;
    }
    return nullptr;
}

RowId DescBranch::InsertIntoView(const ViewInsertion& view, RowId parent) {
    const RowId row = InsertOwnRow(view.sink, parent, view.showIndexes);
    const std::string actuator = Text("IDS_STRING850");
    // A branch whose name begins with the keyed actuator text and whose index is above 8 gets an
    // extra actuator-type row right under its own row. An empty keyed text turns this row off.
    if (index_ > 8 && !actuator.empty() && name_.compare(0, actuator.size(), actuator) == 0) {
        RowEntry type;
        type.kind = RowKind::ActuatorType;
        type.text = Text("IDS_STRING851");
        type.value = Text("IDS_STRING852");
        type.image = type.selectedImage = kActuatorTypeImage;
        type.element = this;
        view.sink.addRow(row, type);
    }

    int parameterRows = 0;
    ForEachMember(
        [&](Parameter& parameter) {
            InsertParameterRow(view.sink, row, parameter, view.showIndexes);
            ++parameterRows;
        },
        [&](DescBranch& sub) {
            // A sub-branch holding a single parameter gets no branch row: its parameter and any
            // decoding rows go directly under this row.
            if (!sub.IsSingleParameterBranch()) {
                sub.InsertIntoView(view, row);
                return;
            }
            Parameter& single = *sub.parameters_.front();
            const RowId singleRow = InsertParameterRow(view.sink, row, single, view.showIndexes);
            ++parameterRows;
            insertDecodingRows(view, singleRow, single);
        });
    // Counts the parameter rows directly under this row, flattened single parameters included, but
    // not decoding rows or deeper branches.
    shownCount_ = parameterRows;
    return row;
}

void DescBranch::ForEachParameter(const std::function<void(Parameter&, const std::string& path)>& visit) const {
    // Paths join sub-branch names with " / ", so root, then "A", then "B" gives "A / B". The
    // root's own parameters get "", and the root's name never appears in a path.
    const std::function<void(const DescBranch&, const std::string&)> walk = [&](const DescBranch& branch,
                                                                                const std::string& path) {
        branch.ForEachMember(
            [&](Parameter& p) { visit(p, path); },
            [&](DescBranch& sub) { walk(sub, path.empty() ? sub.name() : path + " / " + sub.name()); });
    };
    walk(*this, "");
}

void DescBranch::ForEachMember(const std::function<void(Parameter&)>& onParameter,
                               const std::function<void(DescBranch&)>& onBranch) const {
    std::size_t nextParameter = 0, nextBranch = 0;
    // The order flags drive the walk, taking parameters and sub-branches from their own lists in
    // turn.
    for (const bool isBranch : memberOrder_) {
        if (isBranch) {
            onBranch(*subBranches_[nextBranch++]);
        } else if (nextParameter < parameters_.size()) {
            // A parameter that could not be created is left out.
            onParameter(*parameters_[nextParameter++]);
        }
    }
}

void DescBranch::insertDecodingRows(const ViewInsertion& view, RowId parent, Parameter& parameter) {
    RowEntry row;
    row.kind = RowKind::Decoding;
    row.image = row.selectedImage = kDecodingImage;
    row.parameter = &parameter;
    for (const auto& rows : kDecodingRows) {
        // The first entry whose name matches adds its rows and ends the call. Only "CodP" gets
        // values from CodeRows; the other entries' rows have empty values.
        if (!equalsIgnoringCase(parameter.name, rows.parameter)) continue;
        const bool code = equalsIgnoringCase(parameter.name, "CodP");
        const CodeParameterRows codeRows = code ? parameter.CodeRows() : CodeParameterRows{};
        for (int i = 0; i < rows.rows; ++i) {
            row.decodingRow = i;
            row.text = Text("IDS_STRING" + std::to_string(rows.firstKey + i));
            row.value = code ? codeRows.children[i] : std::string();
            view.sink.addRow(parent, row);
        }
        return;
    }
    // A status parameter gets at most 32 rows, labelled by the view's callback and stopped at the
    // first empty label. Without a callback it gets no rows.
    if (!(equalsIgnoringCase(parameter.name, "Rd.St") || equalsIgnoringCase(parameter.name, "Stat")) ||
        !view.statusRowLabel)
        return;
    // A status value has at most 32 bits to decode.
    for (int i = 0; i < 32; ++i) {
        row.decodingRow = i;
        row.text = view.statusRowLabel(i);
        if (row.text.empty()) break;
        view.sink.addRow(parent, row);
    }
}

}  // namespace vantor
