/*
 * Carries sampled readings from the device's scan thread into the parameter tree. The thread
 * pushes each reading into SampleQueue through the sink; each push posts drain to this object's
 * thread, which pops every queued reading and writes it into the parameter's row and its child
 * rows. A reading of rd.rs also starts a read of the sensor type that names the measurement row.
 */
#include "view/sampled_rows.h"

#include <memory>

#include "document/configuration_document.h"
#include "platform/string_utils.h"
#include "text/texts.h"
#include "view/link_jobs.h"
#include "view/parameter_tree_model.h"
#include "view/sample_decoding.h"

namespace vantor::gui {
namespace {

// Depth-first search for the first parameter with the name, ignoring case; later matches never
// replace it.
Parameter* FindInTree(const DescBranch& branch, std::string_view name) {
    Parameter* found = nullptr;
    branch.ForEachMember(
        [&](Parameter& p) { found = found ? found : (equalsIgnoringCase(p.name, name) ? &p : nullptr); },
        [&](DescBranch& sub) { found = found ? found : FindInTree(sub, name); });
    return found;
}

}  // namespace

void SampleQueue::push(const SampledValue& value) {
    std::lock_guard lock(mutex_);
    entries_.push_back(value);
    // The wake-up runs under the lock, on the pushing thread.
    if (wakeUp_) wakeUp_();
}

std::optional<SampledValue> SampleQueue::pop() {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return std::nullopt;
    SampledValue oldest = std::move(entries_.front());
    entries_.pop_front();
    return oldest;
}

void SampleQueue::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void SampleQueue::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

SampledRows::SampledRows(CPlimoDoc& document, ParameterTreeModel& model, LinkJobs& jobs, QObject* parent)
    : QObject(parent), document_(document), model_(model), jobs_(jobs) {
    // Posted to this object's thread; a wake-up that finds the queue drained costs nothing.
    queue_->setWakeUp([this] { QMetaObject::invokeMethod(this, &SampledRows::drain, Qt::QueuedConnection); });
}

// Emptied so later pushes post nothing to this object.
SampledRows::~SampledRows() { queue_->setWakeUp({}); }

SampleSink SampledRows::sink() const {
    // The sink keeps its own copy of queue_ and does not refer to this object.
    return [queue = queue_](const SampledValue& reading) { queue->push(reading); };
}

void SampledRows::start() {
    // Scanning starts only when the document has a scanners branch and the model shows a scanners
    // row.
    if (DescBranch* scanners = document_.scannersBranch(); scanners && model_.scannersRow())
        document_.device().StartScanThread(*scanners, sink());
}

void SampledRows::drain() {
    while (std::optional<SampledValue> reading = queue_->pop()) {
        RowNode* row = model_.rowOf(reading->parameter);
        // Readings whose parameter no longer has a sampled row are dropped.
        if (row && row->sampledParameter) show(*row, *reading);
    }
    // Emitted once per drain, however many readings it showed.
    emit readingsShown();
}

void SampledRows::show(RowNode& row, const SampledValue& reading) {
    const Parameter& parameter = *reading.parameter;
    const CBaseDevice* deviceModel = document_.deviceModel();
    StatusBitText statusText;
    // Without a device model, status bits are decoded with no texts.
    if (deviceModel)
        statusText = [deviceModel](int bit, std::uint32_t value) { return deviceModel->StatusBitText(bit, value); };
    // The decoding spreads the reading over the row's child rows, whose count it is given.
    const DecodedSample decoded = DecodeSample(parameter.name, reading.valueText, row.children.size(), statusText);
    for (std::size_t i = 0; i < decoded.rowValues.size(); ++i) {
        RowNode& below = *row.children[i];
        below.sampled.value = decoded.rowValues[i];
        below.sampled.received = true;
        model_.rowChanged(below);
    }
    if (equalsIgnoringCase(parameter.name, "rd.rs")) nameMeasurement(parameter);
    row.sampled.value = decoded.value;
    row.sampled.error = reading.errorText;
    row.sampled.received = true;
    model_.rowChanged(row);
}

void SampledRows::nameMeasurement(const Parameter& measurement) {
    Parameter* sensorType = document_.rootBranch() ? FindInTree(*document_.rootBranch(), "sen.t") : nullptr;
    // One read at a time is enough: it names the row for every reading queued meanwhile.
    if (!sensorType || sensorType->valueChanged || sensorTypeDue_) return;
    sensorTypeDue_ = true;
    auto read = std::make_shared<bool>(false);
    jobs_.run([this, sensorType, read] { *read = document_.link().ReadParameter(*sensorType, false) == 0; },
              [this, sensorType, read, parameter = &measurement] {
                  sensorTypeDue_ = false;
                  // The row is looked up again, since it may have gone during the read.
                  RowNode* row = model_.rowOf(parameter);
                  if (!*read || !row || !row->sampledParameter) return;
                  // The sensor type's first enum text picks one description, any other value the
                  // other.
                  const bool ph = sensorType->valueText == sensorType->EnumText(0);
                  row->entry.parameter->description = Text(ph ? "IDS_STRING501" : "IDS_STRING502");
                  model_.rowChanged(*row);
              });
}

}  // namespace vantor::gui
