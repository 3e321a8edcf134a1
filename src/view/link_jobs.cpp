/*
 * Each job is a queued call to a worker object that lives on the panel's own thread, tagged with
 * the generation current when it was queued. drop raises the generation, so any queued job and any
 * continuation not yet delivered returns without running. Taking the execution mutex then waits
 * out the exchange in flight.
 */
#include "view/link_jobs.h"

namespace vantor::gui {

LinkJobs::LinkJobs(std::recursive_mutex& linkLock, QObject* parent)
    : QObject(parent), linkLock_(linkLock), worker_(new QObject) {
    // The worker is moved before the thread starts, so its queued calls run there.
    worker_->moveToThread(&thread_);
    thread_.setObjectName("window's exchanges");
    thread_.start();
}

LinkJobs::~LinkJobs() {
    // Queued jobs are dropped first; the thread is stopped and joined before the worker it hosts
    // is deleted.
    drop();
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void LinkJobs::run(std::function<void()> exchange, std::function<void()> then) {
    ++pending_;
    QMetaObject::invokeMethod(
        worker_,
        [this, generation = generation_.load(), exchange = std::move(exchange), then = std::move(then)] {
            runOne(generation, exchange, then);
        },
        Qt::QueuedConnection);
}

void LinkJobs::drop() {
    ++generation_;
    // Dropped continuations skip their decrement, so the count is cleared here.
    pending_ = 0;
    // An empty critical section that returns only once no exchange is running.
    std::lock_guard lock(execution_);
}

// On the jobs' thread.
void LinkJobs::runOne(int generation, const std::function<void()>& exchange, const std::function<void()>& then) {
    {
        // The generation is checked under the same lock drop takes, so a drop cannot fall between
        // the check and the exchange.
        std::lock_guard lock(execution_);
        // Dropped jobs touch nothing: their parameters may be gone.
        if (generation != generation_) return;
        std::lock_guard link(linkLock_);
        exchange();
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, then] {
            if (generation != generation_) return;
            --pending_;
            if (then) then();
        },
        Qt::QueuedConnection);
}

}  // namespace vantor::gui
