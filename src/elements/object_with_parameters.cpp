/*
 * Keeps an element's parameters in the order they were appended and works on them by name or as a
 * whole. FindParameter matches names without regard to case, and GetParameterText and
 * SetParameterText both go through it. CompareValues, ReadValues and WriteValues walk the list
 * through a ParameterExchange, counting what was handled and what failed, and stop once the link
 * reports it is cancelled. SetParameterText sets the three changed flags and ClearChanged and
 * ResetValues clear them; the flags decide HasChanges and which parameters a mode-0 write sends.
 */
#include "elements/object_with_parameters.h"

#include "params/type_names.h"
#include "text/texts.h"

namespace vantor {

namespace {

bool anyChangedFlag(const Parameter& p) { return p.valueChanged || p.editableChanged || p.ownerChanged; }

}  // namespace

void ObjectWithParameters::appendParameter(std::unique_ptr<Parameter> parameter) {
    parameters_.push_back(std::move(parameter));
}

// Drops every parameter, so a derived element calls this first and appends its own parameters
// after it.
void ObjectWithParameters::InitParameters() { parameters_.clear(); }

Parameter* ObjectWithParameters::FindParameter(std::string_view name) const {
    // The first match wins, so of two names that differ only in case the later one can never be
    // found.
    for (const auto& p : parameters_)
        if (equalsIgnoringCase(p->name, name)) return p.get();
    return nullptr;
}

std::string ObjectWithParameters::GetParameterText(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    // An unknown name gives the same no-data text that ResetValues writes, so a caller cannot tell
    // the two apart.
    return p ? p->valueText : Text("IDS_NODATA");
}

int ObjectWithParameters::SetParameterText(std::string_view name, const std::string& text) {
    Parameter* p = FindParameter(name);
    if (!p) return 0;
    // A change of case alone replaces the text without marking it changed, and the flag is never
    // cleared here.
    if (!equalsIgnoringCase(p->valueText, text)) p->valueChanged = 1;
    p->valueText = text;
    return 1;
}

ExchangeCounts ObjectWithParameters::CompareValues(ParameterExchange& link) {
    ExchangeCounts counts;
    if (link.cancelled()) return counts;
    for (const auto& p : parameters_) {
        const int result = link.compareParameter(*p);
        link.progressStep();
        // Any non-zero result is a failure, so kParameterDiffers counts both as failed and as
        // differing.
        if (result != 0) ++counts.failed;
        if (result == kParameterDiffers) ++counts.differing;
        // The parameter at which a cancelled walk stops is not counted as handled.
        if (link.cancelled()) break;
        ++counts.handled;
    }
    return counts;
}

ExchangeCounts ObjectWithParameters::ReadValues(ParameterExchange& link) {
    ExchangeCounts counts;
    if (link.cancelled()) return counts;
    for (const auto& p : parameters_) {
        // Cancellation is checked only after a failed read, so a successful read is always counted
        // and the walk goes on.
        if (link.readParameter(*p) != 0) {
            ++counts.failed;
            if (link.cancelled()) break;
        }
        ++counts.handled;
    }
    return counts;
}

bool ObjectWithParameters::TakesPartInWrite(const Parameter& p, int mode) {
    if (!p.userEditable) return false;
    // A positive mode sends every editable parameter, zero only the changed ones, and a negative
    // mode only those with a configuration value.
    if (mode > 0) return true;
    if (mode == 0) return anyChangedFlag(p);
    return !p.configurationValue.empty();
}

ExchangeCounts ObjectWithParameters::WriteValues(ParameterExchange& link, int mode) {
    ExchangeCounts counts;
    if (link.cancelled()) return counts;
    for (const auto& p : parameters_) {
        if (!TakesPartInWrite(*p, mode)) continue;
        // The count comes before the write, so the parameter at which a cancelled walk stops is
        // counted here, unlike in CompareValues.
        ++counts.handled;
        if (link.writeParameter(*p, mode) != 0) ++counts.failed;
        if (link.cancelled()) break;
    }
    return counts;
}

void ObjectWithParameters::ResetValues() {
    const std::string noData = Text("IDS_NODATA");
    for (const auto& p : parameters_) {
        p->valueText = noData;
        p->ClearError();
        p->editable = 1;
        p->manufacturerOwned = 0;
        p->valueChanged = p->editableChanged = p->ownerChanged = 0;
    }
}

RowId ObjectWithParameters::InsertParameterRow(RowSink& sink, RowId parent, Parameter& parameter, bool showIndexes) {
    RowEntry row;
    row.kind = RowKind::Parameter;
    row.text = parameter.description;
    row.value = parameter.valueText;
    row.image = row.selectedImage = parameter.Row(showIndexes).image;
    row.parameter = &parameter;
    row.showIndexes = showIndexes;
    return sink.addRow(parent, row);
}

RowId ObjectWithParameters::InsertRows(RowSink& sink, RowId parent, int count, bool showIndexes) {
    const int size = static_cast<int>(parameters_.size());
    // A count from 0 to size-1 limits the rows and any other count shows all of them. With 7
    // parameters, 3 shows 3 rows, while 9 or -1 shows 7.
    shownCount_ = (count >= 0 && size > 0 && count < size) ? count : size;
    for (int i = 0; i < shownCount_; ++i) InsertParameterRow(sink, parent, *parameters_[i], showIndexes);
    return parent;
}

int ObjectWithParameters::GetElementNumber(UserInterface& ui) {
    for (const auto& p : parameters_) {
        if (!p->indexed) continue;
        // The first indexed parameter fixes an unset number (-1) and returns at once, so the rest
        // are not checked on that call; later calls warn once for each indexed parameter whose
        // index differs.
        if (elementNumber_ == -1) {
            elementNumber_ = p->dataIndex;
            return elementNumber_;
        }
        if (p->dataIndex == elementNumber_) continue;
        ui.message(Text("IDS_STRING214") + " '" + p->name + "' (" + p->description + ") " + Text("IDS_STRING503"),
                   Text("AFX_IDS_APP_TITLE"), MessageIcon::Warning, MessageButtons::Ok);
    }
    return elementNumber_;
}

void ObjectWithParameters::SetElementNumber(int number) {
    for (const auto& p : parameters_)
        if (p->indexed) p->dataIndex = number;
    elementNumber_ = number;
}

int ObjectWithParameters::HasChanges() const {
    for (const auto& p : parameters_)
        if (anyChangedFlag(*p)) return 2;
    return 0;
}

void ObjectWithParameters::ClearChanged() {
    for (const auto& p : parameters_) p->valueChanged = p->editableChanged = p->ownerChanged = 0;
}

bool ObjectWithParameters::HasErrors(bool countDiscrepancies) const {
    const std::string discrepancy = Text("IDS_DISCREPANCY");
    for (const auto& p : parameters_) {
        if (p->errorText.empty()) continue;
        // An error whose text starts with the discrepancy text counts only when countDiscrepancies
        // is true, while any other error always counts.
        if (countDiscrepancies || p->errorText.compare(0, discrepancy.size(), discrepancy) != 0) return true;
    }
    return false;
}

}  // namespace vantor
