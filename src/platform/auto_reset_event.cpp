/*
 * An auto-reset event built on a mutex and a condition variable. set raises the flag and wakes one
 * waiter, and a successful wait lowers it again, so one set releases exactly one wait.
 */
#include "platform/auto_reset_event.h"

#include <chrono>

namespace vantor {

void AutoResetEvent::set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

void AutoResetEvent::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return signalled_; });
    signalled_ = false;
}

bool AutoResetEvent::waitFor(int ms) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
}

}  // namespace vantor
