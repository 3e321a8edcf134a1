/*
 * Runs one idle-priority thread that reads sampled parameters on their timetable. The constructor
 * fills the timetable with every parameter, all starting at the same moment, before it starts the
 * thread. run waits under mutex_ until the next due time or the stop, then takes the due
 * parameters. It reads them with mutex_ released, so stop can set stopping_ during a read.
 */
#include "device/sampling_thread.h"

#include "link/parameter_link.h"
#include "platform/thread_priority.h"

namespace vantor {

SamplingThread::SamplingThread(ParameterLink& link, const std::vector<Parameter*>& parameters, SampleSink sink)
    : link_(link), sink_(std::move(sink)) {
    const auto start = SamplingTimetable::Clock::now();
    for (Parameter* parameter : parameters) timetable_.add(*parameter, start);
    thread_ = std::thread([this] { run(); });
}

SamplingThread::~SamplingThread() { stop(); }

void SamplingThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SamplingThread::run() {
    SetCurrentThreadPriority(ThreadPriority::Idle);
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto stopped = [this] { return stopping_; };
        if (timetable_.empty()) {
            // With nothing to sample, the thread only waits for the stop and then ends.
            changed_.wait(lock, stopped);
            return;
        }
        // wait_until returns the predicate's value, so true means stopping_ was set; a timeout
        // returns false and falls through to the reads.
        if (changed_.wait_until(lock, timetable_.nextDue(), stopped)) return;
        const std::vector<Parameter*> due = timetable_.takeDue(SamplingTimetable::Clock::now());
        lock.unlock();
        for (Parameter* parameter : due) {
            // The session's stop event breaks off the rest of the due batch.
            if (link_.session().stopEvent().isSet()) break;
            if (parameter->SamplingOn()) read(*parameter);
        }
        lock.lock();
    }
}

void SamplingThread::read(Parameter& parameter) {
    SampledValue sample;
    {
        // The link lock covers only the exchange and the copy out of the parameter, not the sink
        // call.
        std::lock_guard linkLock(link_.session().linkLock());
        const int result = link_.ExchangeParameter(1, &parameter);
        sample.parameter = &parameter;
        sample.addressOffset = parameter.addressOffset;
        if (result == 0)
            sample.valueText = parameter.valueText;
        else
            sample.errorText = parameter.errorText;
    }
    if (sink_) sink_(sample);
}

}  // namespace vantor
