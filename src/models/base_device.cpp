/*
 * Answers the model-dependent questions of the program from the facts that facts() gives: whether
 * the model has inputs and outputs, where their indicators sit, what its status bits are called
 * and how its real numbers are formatted. It also runs the model's reset to defaults through the
 * document, in one of two ways. Either it sends the module the single "S.Def" command, or it
 * writes the description's initial values through the document's write task. The apply record is
 * built on first request and kept in apply_ for the object's lifetime.
 */
#include "models/base_device.h"

#include <cstdio>

#include "description/catalogue.h"
#include "description/desc_branch.h"
#include "models/model_document.h"
#include "models/model_exchange.h"
#include "params/parameter.h"
#include "params/type_names.h"
#include "platform/user_interface.h"
#include "text/texts.h"

namespace vantor {
namespace {

// Written successfully, these change the module's network settings on every model.
constexpr const char* kNetworkSettingNames[] = {"bPS", "LEn", "PrtY", "Sbit", "A.Len", "Addr"};

// The result is cut at 63 characters, because snprintf stops at the buffer size and still ends the
// text with a terminator.
std::string formatReal(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Bounds check shared by the status-row queries: a negative row, or a row at or past the end,
// gives null. With 3 rows, row 3 gives null, and callers then answer with empty text.
const StatusBit* statusRow(const ModelFacts& facts, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= facts.statusRows.size()) return nullptr;
    return &facts.statusRows[static_cast<std::size_t>(row)];
}

}  // namespace

CBaseDevice::CBaseDevice(Model model, ModelDocument& document) : model_(model), document_(document) {}

CBaseDevice::~CBaseDevice() = default;

bool CBaseDevice::HasInputs() const { return facts().inputs.parameter != nullptr; }
bool CBaseDevice::HasOutputs() const { return facts().outputs.parameter != nullptr; }

// The empty string covers models without inputs, because building a std::string from the null
// parameter pointer would be undefined.
std::string CBaseDevice::InputParameterName() const { return HasInputs() ? facts().inputs.parameter : ""; }
std::string CBaseDevice::OutputParameterName() const { return HasOutputs() ? facts().outputs.parameter : ""; }

std::optional<IndicatorRect> CBaseDevice::InputIndicatorRect() const {
    if (!HasInputs()) return std::nullopt;
    return facts().inputs.first;
}

std::optional<IndicatorRect> CBaseDevice::OutputIndicatorRect() const {
    if (!HasOutputs()) return std::nullopt;
    return facts().outputs.first;
}

int CBaseDevice::InputIndicatorStep() const { return facts().inputs.step; }
int CBaseDevice::OutputIndicatorStep() const { return facts().outputs.step; }
int CBaseDevice::IndicatorRowStep() const { return facts().indicatorRowStep; }
bool CBaseDevice::NoStatusDialog() const { return facts().noStatusDialog; }
std::string CBaseDevice::StatusCommandText() const { return Text(facts().statusCommandKey); }
bool CBaseDevice::HasCalibration() const { return facts().calibration != Calibration::None; }

// A model whose calibration kind is None does nothing here.
void CBaseDevice::RunCalibration() {
    if (HasCalibration()) document().RunCalibrationProcedure(facts().calibration);
}
bool CBaseDevice::InitAfterWrite() const { return facts().initAfterWrite; }
bool CBaseDevice::HasDataBitsSetting() const { return facts().hasDataBitsSetting; }
bool CBaseDevice::ReportApplyError() const { return facts().reportApplyError; }

std::string CBaseDevice::DisplayName() const { return modelDisplayName(static_cast<int>(model_)); }

// The comparison ignores case, so "addr" matches "Addr". The six names common to every model are
// tried before the model's own list, and null entries in that list are skipped.
bool CBaseDevice::IsNetworkSettingName(const std::string& name) const {
    for (const char* common : kNetworkSettingNames)
        if (equalsIgnoringCase(name, common)) return true;
    for (const char* own : facts().networkNames)
        if (own && equalsIgnoringCase(name, own)) return true;
    return false;
}

std::string CBaseDevice::StatusRowLabel(int row) const {
    const StatusBit* bit = statusRow(facts(), row);
    return bit ? Text(bit->labelKey) : std::string();
}

// Tests bit number bit->bit of value. For example, bit 3 of 0x08 is set. A row without a set text
// shows a plain "1" or "0", and a row outside the table gives empty text.
std::string CBaseDevice::StatusBitText(int row, std::uint32_t value) const {
    const StatusBit* bit = statusRow(facts(), row);
    if (!bit) return {};
    const bool set = (value >> bit->bit) & 1u;
    if (!bit->setKey) return set ? "1" : "0";
    return Text(set ? bit->setKey : bit->clearKey);
}

std::string CBaseDevice::FormatRealValue(double value) const { return formatReal(facts().realFormat, value); }

// The lambda captures the format pointer, not the facts, so the text it points to must outlive the
// returned context.
CodecContext CBaseDevice::codecContext() const {
    CodecContext context;
    context.readingForms = facts().readingForms;
    context.formatReal = [format = facts().realFormat](double value) { return formatReal(format, value); };
    return context;
}

void CBaseDevice::ResetToDefaults() {
    if (facts().defaultsCommand)
        sendDefaultsCommand();
    else
        writeInitValues();
}

// The sequence is: an error when there is no root branch, then a yes/no confirmation, then the
// write under a wait cursor. Views are updated only when the task succeeds. InitWithConfirmation
// runs on every path that got past the question, including the refusal for a lower access level.
void CBaseDevice::writeInitValues() {
    UserInterface& ui = document_.ui();
    DescBranch* root = document_.rootBranch();
    if (!root) {
        ui.message(Text("IDS_STRING170"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    if (ui.message(Text("IDS_STRING173"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Warning, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return;
    ui.waitCursor(true);
    if (!document_.HoldsHighestAccessLevel()) {
        ui.message(Text("IDS_STRING690"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::Ok);
    } else if (document_.RunWriteDefaults(*root)) {
        // A failed or cancelled task has reported on its own.
        document_.UpdateAllViews();
    }
    ui.waitCursor(false);
    document_.InitWithConfirmation();
}

void CBaseDevice::sendDefaultsCommand() {
    UserInterface& ui = document_.ui();
    // A temporary void record with empty value text. The module needs only its name.
    Parameter command("S.Def");
    command.type = "void";
    command.valueText.clear();
    // A reply the link cannot decode still means the module took the command.
    if (document_.exchange().WriteParameter(command, 1) != 0 && command.outcome != ExchangeOutcome::NotDecoded) {
        ui.message(command.errorText, Text("IDS_STRING148"), MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    // Only after the command went through is the person asked whether to read everything again;
    // "Yes" posts a full read.
    if (ui.message(Text("IDS_STRING172"), Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        document_.PostReadAll();
}

// Built on the first call. Every later call returns the same record, owned by apply_.
Parameter& CBaseDevice::GetApplyParameter() {
    if (!apply_) {
        apply_ = std::make_unique<Parameter>("APLY");
        apply_->type = "void";
        apply_->valueText.clear();
    }
    return *apply_;
}

}  // namespace vantor
