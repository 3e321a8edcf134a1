/*
 * Decides which cells of the parameter tree can be edited, offers choice lists, and applies edited
 * text to parameters. commit sends ordinary rows through network checks, SetValue and, with
 * instant recording on, a background write of the parameter and any Log partner; sampled rows take
 * either a new sampling period or a value written over the link. Background work runs through
 * jobs_, whose second function reports back by calling parameterChanged and showing any error.
 */
#include "view/row_editing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "document/configuration_document.h"
#include "elements/network_checks.h"
#include "platform/serial_port.h"
#include "platform/string_utils.h"
#include "text/texts.h"
#include "view/link_jobs.h"
#include "view/value_refusal.h"

namespace vantor::gui {
namespace {

// Readings of these models that the module computes: they cannot be written.
bool IsComputedReading(const CBaseDevice* model, const std::string& name) {
    // Only devices of kinds KQ07, KQ13 and KQ08 have such readings; names match without regard to
    // case.
    if (!model) return false;
    const Model kind = model->model();
    if (kind != Model::KQ07 && kind != Model::KQ13 && kind != Model::KQ08) return false;
    static constexpr std::array kReadings = {"R.CN",  "IRD",   "IRDT",  "READ",  "SRD",   "RD.IH", "RD.FH",
                                             "RD.IP", "RD.FP", "RF.IV", "RF.FV", "RF.IP", "RF.FP", "RD.ST"};
    return std::any_of(kReadings.begin(), kReadings.end(),
                       [&](const char* reading) { return equalsIgnoringCase(name, reading); });
}

const std::string& AppTitle() {
    // Looked up once, on first use.
    static const std::string title = Text("AFX_IDS_APP_TITLE");
    return title;
}

}  // namespace

// Non-tree rows and rows without a parameter get no editor. Ordinary rows edit only the value
// column, with the editor the row image calls for; sampled rows edit their period, except r.oe.s,
// and their value unless the image allows no editor or it is a computed reading.
ValueEditor RowEditing::editorFor(const RowNode& row, int column) const {
    const Parameter* parameter = row.role == RowRole::Tree ? row.parameter() : nullptr;
    if (!parameter) return ValueEditor::None;
    constexpr int kPeriodColumn = 1, kValueColumn = 2;
    if (!row.sampledParameter) return column == kValueColumn ? EditorForImage(row.entry.image) : ValueEditor::None;
    if (column == kPeriodColumn)
        return equalsIgnoringCase(parameter->name, "r.oe.s") ? ValueEditor::None : ValueEditor::EditBox;
    if (column != kValueColumn || EditorForImage(row.entry.image) == ValueEditor::None ||
        IsComputedReading(document_.deviceModel(), parameter->name))
        return ValueEditor::None;
    return ValueEditor::EditBox;
}

// The current text always comes first, then each colon-separated entry of the type with
// underscores as spaces, leaving out empty entries, hidden ones and the current text. E.g. type
// "a:b_c:<hide>x" with current "a" gives {"a", "b c"}. A Port parameter lists the serial ports
// instead.
std::vector<std::string> RowEditing::choices(const RowNode& row, const std::string& current) const {
    std::vector<std::string> entries{current};
    const Parameter* parameter = row.parameter();
    if (!parameter) return entries;
    const std::string type = equalsIgnoringCase(parameter->name, "Port") ? ListSerialPorts() : parameter->type;
    std::size_t start = 0;
    // Running while start <= size takes a final entry with no colon after it; npos from find is
    // clamped to the end of the text.
    while (start <= type.size()) {
        const std::size_t end = std::min(type.find(':', start), type.size());
        std::string choice = type.substr(start, end - start);
        start = end + 1;
        if (choice.empty() || choice.find("<hide>") != std::string::npos) continue;
        std::replace(choice.begin(), choice.end(), '_', ' ');
        if (choice != current) entries.push_back(choice);
    }
    return entries;
}

void RowEditing::warnBeforeEdit(const RowNode& row, int column) const {
    const Parameter* parameter = row.parameter();
    // Warns only before editing the value of a sampled row whose sampling is running; the edit
    // goes on anyway.
    if (row.sampledParameter && column == 2 && parameter && parameter->SamplingOn())
        ui_.message(Text("IDS_STRING208"), AppTitle(), MessageIcon::Warning, MessageButtons::Ok);
}

bool RowEditing::commit(RowNode& row, int column, const std::string& oldText, const std::string& newText) {
    // Unchanged text leaves the document unmodified; any change marks it modified even if the row
    // then has no parameter.
    if (newText == oldText) return false;
    document_.setModified(true);
    Parameter* parameter = row.parameter();
    if (!parameter) return false;
    if (row.sampledParameter)
        return column == 1 ? commitPeriod(row, *parameter, newText) : commitSampledValue(row, *parameter, newText);
    return commitValue(row, *parameter, newText);
}

bool RowEditing::commitValue(RowNode& row, Parameter& parameter, const std::string& text) {
    // Manufacturer-owned parameters are refused without a message.
    if (parameter.manufacturerOwned) return false;
    if (!passesNetworkChecks(row, parameter, text)) {
        error(Text("IDS_STRING258"), AppTitle());
        return false;
    }
    if (!parameter.SetValue(text)) {
        error(ValueRefusalMessage(parameter, text, RefusalSource::TreeRow), AppTitle());
        return false;
    }
    std::vector<Parameter*> affected{&parameter};
    const CBaseDevice* model = document_.deviceModel();
    // A Log change also marks its partner changed, so both are written.
    if (model && equalsIgnoringCase(parameter.name, "Log")) {
        if (Parameter* partner = model->LogPartner(parameter)) {
            partner->valueChanged = 1;
            affected.push_back(partner);
        }
    }
    for (Parameter* each : affected) instantWrite(*each);
    return true;
}

bool RowEditing::passesNetworkChecks(const RowNode& row, const Parameter& parameter, const std::string& text) const {
    // Rows whose parent is no element, or is the network settings, skip the checks.
    const ObjectWithParameters* element = row.parent ? row.parent->element() : nullptr;
    if (!element || element == &document_.networkSettings()) return true;
    AddressValidator validAddress;
    // Without a device model the address validator stays empty.
    if (const CBaseDevice* model = document_.deviceModel())
        validAddress = [model](int address, const std::string& length) {
            return model->IsValidAddress(address, length);
        };
    return CheckAddressSetting(*element, parameter.name, text, validAddress) &&
           CheckLineSetting(*element, parameter.name, text);
}

void RowEditing::instantWrite(Parameter& parameter) {
    // With no change or instant recording off, listeners hear of the change at once and nothing is
    // written.
    if (!parameter.valueChanged || !ui_.option(OptionSwitch::InstantRecording)) {
        if (parameterChanged) parameterChanged(parameter);
        return;
    }
    // Shared by the job and its completion; results 0 and kInstantWriteNothing show no error.
    auto result = std::make_shared<int>(0);
    jobs_.run([this, &parameter, result] { *result = document_.link().InstantWrite(parameter); },
              [this, &parameter, result] {
                  if (parameterChanged) parameterChanged(parameter);
                  if (*result != kInstantWriteNothing && *result != 0)
                      error(parameter.errorText, Text("IDS_STRING259"));
              });
}

bool RowEditing::commitPeriod(RowNode& row, Parameter& parameter, const std::string& text) {
    // A text that is not a number reads as 0 and is refused with the rest.
    const double period = std::strtod(text.c_str(), nullptr);
    // Periods below 100 are refused, and the negated test refuses NaN as well. E.g. "250" stores
    // 250, "50" is refused.
    if (!(period >= 100)) {
        error(Text("IDS_STRING218"), AppTitle());
        return false;
    }
    // Running sampling is stopped and restarted around the change so it picks up the new period.
    const bool active = parameter.SamplingOn();
    if (active) parameter.StopSampling();
    // Periods above the int32 range are stored as its largest value.
    parameter.samplingPeriod =
        static_cast<std::int32_t>(std::min<double>(period, std::numeric_limits<std::int32_t>::max()));
    if (active) parameter.StartSampling();
    // The row keeps the text as typed.
    row.sampled.period = text;
    return true;
}

bool RowEditing::commitSampledValue(RowNode& row, Parameter& parameter, const std::string& text) {
    if (!parameter.SetValue(text)) {
        error(ValueRefusalMessage(parameter, text, RefusalSource::SampledRow), AppTitle());
        return false;
    }
    parameter.ClearError();
    // The row shows the accepted value at once, then again with the write's outcome.
    row.sampled.value = parameter.valueText;
    // The rows go only after the link jobs are dropped, so the row is still there when
    // the write is back.
    auto written = std::make_shared<bool>(false);
    jobs_.run([this, &parameter, written] { *written = document_.link().WriteParameter(parameter, 0) == 0; },
              [this, &row, &parameter, written] {
                  row.sampled.value = parameter.valueText;
                  row.sampled.error = parameter.errorText;
                  row.sampled.received = true;
                  if (parameterChanged) parameterChanged(parameter);
                  if (!*written) error(parameter.errorText, AppTitle());
              });
    return true;
}

void RowEditing::error(const std::string& text, const std::string& caption) const {
    ui_.message(text, caption, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace vantor::gui
