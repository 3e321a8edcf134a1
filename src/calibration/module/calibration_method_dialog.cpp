/*
 * A modal dialog where the user picks an input calibration method, then a sensor and a channel
 * where the method needs them, and enters an access code. methodChosen reshapes the form whenever
 * the method changes: it shows or hides the sensor and channel rows and refills the sensor list.
 * next checks the method and the code, records choice_, and either accepts at once or, for a
 * method with sensors, first has setInputType write the input type to the module through the link.
 * The dialog accepts only after that write succeeds. busy_ blocks a second Next while the write
 * runs, and ended_ stops a late completion from acting on a dialog that has already closed.
 */
#include "calibration/module/calibration_method_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "calibration/framework/calibration_link.h"
#include "calibration/module/module_function.h"
#include "document/configuration_document.h"
#include "models/calibration_functions.h"
#include "protocol/name_hash.h"
#include "text/texts.h"

namespace vantor::gui::Dialogs {

namespace {

// The channel list shows the inputs 1 to 8, but choice_ stores the zero-based list index.
constexpr int kChannels = 8;
// Upper bound of the access-code spin box, which starts at 0.
constexpr int kHighestAccessCode = 1000;
// Minimum contents length, in characters, shared by the method, sensor and channel lists.
constexpr int kListWidth = 32;  // characters

// Filled on the link's worker and read in the completion; the shared_ptr in setInputType keeps it
// alive for both.
struct InputTypeOutcome {
    bool ok = false;
    std::string errorText;
};

}  // namespace

CCalibrate1::CCalibrate1(CalibrationLink& link, QWidget* parent)
    : QDialog(parent),
      link_(link),
      form_(new QFormLayout),
      method_(new QComboBox),
      description_(new QLabel),
      sensor_(new QComboBox),
      channel_(new QComboBox),
      code_(new QSpinBox) {
    setWindowTitle(keyedText("IDD_CALIBRATE1_CAPTION"));
    method_->setObjectName("method");
    sensor_->setObjectName("sensor");
    channel_->setObjectName("channel");
    code_->setObjectName("accessCode");
    description_->setObjectName("description");

    // This leading entry sits ahead of the types, and methodChosen and next pass the combo index
    // unchanged to inputCalibrationType.
    method_->addItem(shownText(Text("IDS_STRING384")));
    for (const InputCalibrationType& type : inputCalibrationTypes()) method_->addItem(shownText(Text(type.nameKey)));
    description_->setWordWrap(true);
    // Wide enough for the longest sensor name whichever list is shown.
    for (QComboBox* list : {method_, sensor_, channel_}) {
        // With this policy the width follows the minimum length rather than the current items, so
        // refilling the sensor list does not resize the dialog.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(kListWidth);
    }
    code_->setRange(0, kHighestAccessCode);

    form_->addRow(keyedText("IDD_CALIBRATE1_IDC_STATIC_1"), method_);
    form_->addRow(description_);
    form_->addRow(keyedText("IDD_CALIBRATE1_DEVICE_TYPE_STATIC"), sensor_);
    form_->addRow(keyedText("IDD_CALIBRATE1_CHANNEL_TYPE_STATIC"), channel_);
    form_->addRow(keyedText("IDD_CALIBRATE1_CODE_STATIC"), code_);

    auto* buttons = new QDialogButtonBox;
    // Kept in next_ so that setBusy can disable it while the input type is being written.
    next_ = buttons->addButton(keyedText("IDD_CALIBRATE1_IDOK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(keyedText("IDD_CALIBRATE1_IDCANCEL"), QDialogButtonBox::RejectRole);
    next_->setDefault(true);
    // Only Next is the default button, so Enter never cancels.
    cancel->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, this, &CCalibrate1::next);
    connect(cancel, &QPushButton::clicked, this, &CCalibrate1::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(method_, &QComboBox::currentIndexChanged, this, &CCalibrate1::methodChosen);
    // The signal is connected before this call, and the call sets the rows for the leading entry
    // before the dialog is first shown.
    methodChosen(0);
}

// Every way of closing, whether accept, reject or Escape, passes through done, so ended_ is set
// before a pending completion can run.
void CCalibrate1::done(int result) {
    ended_ = true;
    QDialog::done(result);
}

void CCalibrate1::methodChosen(int index) {
    const InputCalibrationType* type = inputCalibrationType(index);
    description_->setText(type ? shownText(Text(type->descriptionKey)) : QString());
    // A null type, as for the leading entry, hides both rows and disables the code.
    const bool sensors = type && !type->sensors.empty();
    const bool channels = type && type->needsChannel;
    form_->setRowVisible(sensor_, sensors);
    form_->setRowVisible(channel_, channels);
    code_->setEnabled(type != nullptr);

    sensor_->clear();
    if (sensors)
        for (const Sensor& sensor : type->sensors) sensor_->addItem(shownText(Text(sensor.textKey)), sensor.code);
    // No sensor is preselected, so next does nothing until the user picks one.
    sensor_->setCurrentIndex(-1);
    // The channel list is filled only once, so a channel chosen earlier survives a change of
    // method.
    if (channels && channel_->count() == 0) {
        for (int input = 1; input <= kChannels; ++input)
            channel_->addItem(QString::fromStdString(FormatText(Text("IDS_STRING381"), input)));
        channel_->setCurrentIndex(0);
    }
    // Rows were shown or hidden, so the dialog shrinks or grows to fit.
    adjustSize();
}

void CCalibrate1::next() {
    // Ignores Next while setInputType is still waiting for the module.
    if (busy_) return;
    UserInterface& ui = link_.document().ui();
    const InputCalibrationType* type = inputCalibrationType(method_->currentIndex());
    if (!type) {
        ui.message(Text("IDS_STRING727"), Text("IDS_STRING728"), MessageIcon::None, MessageButtons::Ok);
        return;
    }
    const AccessVerdict verdict = link_.document().accessCodeCheck().check(type->type, code_->value());
    if (verdict != AccessVerdict::Granted) {
        ui.message(Text("IDS_STRING729"), Text("IDS_STRING730"), MessageIcon::None, MessageButtons::Ok);
        // A refusal of this kind closes the dialog after the message; any other refusal leaves it
        // open for another try.
        if (verdict == AccessVerdict::RefusedAndClose) reject();
        return;
    }
    const bool needsSensor = !type->sensors.empty();
    // A missing sensor or channel returns without a message.
    if ((needsSensor && sensor_->currentIndex() < 0) || (type->needsChannel && channel_->currentIndex() < 0)) return;

    // For example, the third channel entry stores channel 2, and the sensor code comes from the
    // item data that methodChosen attached.
    choice_ = {type->type, needsSensor ? sensor_->currentData().toInt() : 0,
               type->needsChannel ? channel_->currentIndex() : 0};
    if (needsSensor)
        setInputType();
    else
        accept();
}

void CCalibrate1::setInputType() {
    setBusy(true);
    CPlimoDoc& document = link_.document();
    DescBranch* root = document.rootBranch();
    // The input-type parameter of the chosen channel, or null when there is no tree; with null,
    // only the frame is sent.
    Parameter* inputType =
        root ? root->FindParameters(kInputType, nullptr, nullptr, nullptr, choice_.channel) : nullptr;
    auto outcome = std::make_shared<InputTypeOutcome>();
    link_.post(
        this,
        [&link = document.link(), choice = choice_, inputType, outcome] {
            Bytes reply;
            outcome->ok =
                link.frames().ExchangeFrame(0, hash_name(kInputType), InputTypeData(choice.sensorCode, choice.channel),
                                            reply, outcome->errorText, 0);
            // The tree shows what the module now measures.
            if (inputType && link.ExchangeParameter(1, inputType) != 0 && outcome->ok) {
                outcome->ok = false;
                outcome->errorText = inputType->errorText;
            }
        },
        [this, outcome] {
            // Busy is cleared before the ended_ check, so the cursor and the Next button are
            // restored in both cases.
            setBusy(false);
            if (ended_) return;
            if (outcome->ok) {
                accept();
                return;
            }
            const MessageAnswer answer =
                link_.document().ui().message(outcome->errorText + Text("IDS_STRING738"), Text("IDS_STRING739"),
                                              MessageIcon::None, MessageButtons::YesNo);
            // Yes runs the whole write again, and setInputType sets busy once more; No closes the
            // dialog as rejected.
            if (answer == MessageAnswer::Yes)
                setInputType();
            else
                reject();
        });
}

// Disabling next_ and the guard in next both keep a second write from starting.
void CCalibrate1::setBusy(bool busy) {
    busy_ = busy;
    next_->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

}  // namespace vantor::gui::Dialogs
