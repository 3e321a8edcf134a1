/*
 * Runs calibration work on a worker thread that owns the device link and brings the results back
 * as queued calls on the link object's own thread. post runs one piece of work under the execution
 * lock and the session's link lock, then runs its completion only while the receiver still exists.
 * startReadings repeats reading rounds on the worker, with a pause between them, until
 * stopReadings changes the generation. queued_ counts work not yet run, and drain waits for it to
 * reach zero. An unusable port is reopened before each access.
 */
#include "calibration/framework/calibration_link.h"

#include <QPointer>
#include <QTimer>

#include "document/configuration_document.h"
#include "params/parameter.h"

namespace vantor::gui {

CalibrationLink::CalibrationLink(CPlimoDoc& document, CalibrationTiming timing)
    : document_(document), timing_(timing), worker_(new QObject) {
    worker_->moveToThread(&thread_);
    thread_.setObjectName("calibration link");
    thread_.start();
}

// Readings stop first so no further round is scheduled, and the worker is deleted only after its
// thread has ended.
CalibrationLink::~CalibrationLink() {
    stopReadings();
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void CalibrationLink::post(QObject* receiver, std::function<void()> work, std::function<void()> done) {
    // pending_ lasts until done has run back here, and queued_ until work has run. queued_ changes
    // under execution_ so drain's wait sees each change.
    ++pending_;
    {
        std::lock_guard lock(execution_);
        ++queued_;
    }
    QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(
        worker_,
        [this, guard, work = std::move(work), done = std::move(done)] {
            {
                std::lock_guard lock(execution_);
                {
                    std::lock_guard link(document_.session().linkLock());
                    reopenUnusableLine();
                    work();
                }
                --queued_;
            }
            workRan_.notify_all();
            // Back on the window's thread, where the receiver lives and dies.
            QMetaObject::invokeMethod(
                this,
                [this, guard, done] {
                    // A destroyed receiver skips done, but pending_ still drops.
                    if (done && guard) done();
                    --pending_;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void CalibrationLink::startReadings(QObject* receiver, std::vector<Parameter*> parameters,
                                    std::function<void(const Reading&)> onReading) {
    // Each start takes a new generation, so rounds and readings of an older one see the mismatch
    // and stop.
    const int generation = ++generation_;
    readingsRunning_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [this, generation, guard = QPointer<QObject>(receiver), parameters = std::move(parameters),
         onReading = std::move(onReading)] { readRound(generation, guard, parameters, onReading); },
        Qt::QueuedConnection);
}

void CalibrationLink::drain() {
    stopReadings();
    std::unique_lock lock(execution_);
    workRan_.wait(lock, [this] { return queued_ == 0; });
}

void CalibrationLink::stopReadings() {
    ++generation_;
    readingsRunning_ = false;
}

void CalibrationLink::reopenUnusableLine() {
    Device& device = document_.device();
    if (!device.link().portUsable()) device.link().ReopenLine();
}

// On the link's thread. The receiver is only looked at again on its own thread.
void CalibrationLink::readRound(int generation, const QPointer<QObject>& receiver,
                                const std::vector<Parameter*>& parameters,
                                const std::function<void(const Reading&)>& onReading) {
    for (Parameter* parameter : parameters) {
        std::unique_lock lock(execution_);
        // Stopped readings read nothing more: their parameters may be gone.
        if (generation_ != generation) return;
        std::unique_lock link(document_.session().linkLock());
        reopenUnusableLine();
        Reading reading{parameter, document_.ReadParameter(*parameter), parameter->valueText, parameter->errorText,
                        parameter->type};
        link.unlock();
        lock.unlock();
        QMetaObject::invokeMethod(
            this,
            [this, generation, receiver, reading, onReading] {
                // A reading queued before stopReadings arrives after it and is dropped here.
                if (generation_ == generation && receiver) onReading(reading);
            },
            Qt::QueuedConnection);
    }
    if (generation_ != generation) return;
    // The next round is scheduled on the worker, not looped, so work posted meanwhile runs between
    // rounds.
    QTimer::singleShot(timing_.readingPauseMs, worker_,
                       [=, this] { readRound(generation, receiver, parameters, onReading); });
}

}  // namespace vantor::gui
