/*
 * Two strain-gauge calibration wizard pages, lower and upper limit, each send one limit command to
 * the module and differ only in their LimitPageFacts. The lower page names the expected lower
 * limit, taken from the sheet's sensitivity. After its command succeeds, it waits the sheet's
 * settle time before moving on; the upper page moves on at once. onNext writes command_ on the
 * link's worker and decides in the completion, while settle_ and onLeave handle leaving the page.
 */
#include "calibration/strain/limit_pages.h"

#include <memory>

#include "calibration/strain/strain_sheet.h"
#include "document/configuration_document.h"
#include "models/strain_gauge_limits.h"
#include "text/texts.h"

namespace vantor::gui::CalibrationTD {
namespace {

constexpr LimitPageFacts kLower{
    .titleKey = "IDS_STRING581",
    .instructionKey = "IDS_STRING582",
    .namesLowerLimit = true,
    .command = kStrainLowerLimit,
    .errorCaptionKey = "IDS_STRING583",
    .settles = true,
};
constexpr LimitPageFacts kUpper{
    .titleKey = "IDS_STRING584",
    .instructionKey = "IDS_STRING585",
    .namesLowerLimit = false,
    .command = kStrainUpperLimit,
    .errorCaptionKey = "IDS_STRING586",
    .settles = false,
};

}  // namespace

CLimitPage::CLimitPage(const LimitPageFacts& facts) : CalibrationPage(facts.titleKey), facts_(facts) {
    // When the settle time runs out, the single-shot timer presses Next itself.
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, [this] { sheet().pressNext(); });
}

void CLimitPage::onActivate() {
    if (!facts_.namesLowerLimit) {
        setInstruction(Text(facts_.instructionKey));
        return;
    }
    const std::optional<InputRange> range = sensitivityRange(sheetOf(*this).sensitivity());
    // Without a known range for the sensitivity, the text shows the no-data text in angle
    // brackets.
    setInstruction(FormatText(Text(facts_.instructionKey), range ? range->lower : "<" + Text("IDS_NODATA") + ">"));
}

void CLimitPage::onLeave() {
    // Stopping the timer keeps a pending settle from pressing Next after the user has left, and
    // the buttons that onNext disabled come back.
    settle_.stop();
    sheet().setWizardButtons(CmySheet::kBack | CmySheet::kNext);
}

bool CLimitPage::onNext() {
    // command_ is a member that the worker writes and the completion reads; the buttons stay
    // disabled in between, so no second onNext can touch it.
    sheetOf(*this).prepareForChannel(command_, facts_.command, "void", {});
    sheet().setWizardButtons(0);
    auto written = std::make_shared<int>(-1);
    CPlimoDoc& document = sheet().document();
    sheet().link().post(
        this, [this, &document, written] { *written = document.WriteParameter(command_, 0); },
        [this, &document, written] {
            // A reply that only cannot be decoded still means the module measured.
            if (*written != 0 && command_.outcome != ExchangeOutcome::NotDecoded) {
                document.ui().message(command_.errorText, Text(facts_.errorCaptionKey), MessageIcon::Warning,
                                      MessageButtons::Ok);
                sheet().setWizardButtons(CmySheet::kBack | CmySheet::kNext);
                return;
            }
            // Only the lower page waits, giving the signal time to settle before the next step.
            if (facts_.settles)
                settle_.start(sheet().timing().settleMs);
            else
                sheet().pressNext();
        });
    // Returning false keeps the wizard from moving on by itself; only pressNext or the settle
    // timer advances it.
    return false;
}

CMinPage::CMinPage() : CLimitPage(kLower) {}

CMaxPage::CMaxPage() : CLimitPage(kUpper) {}

}  // namespace vantor::gui::CalibrationTD
