#pragma once
// An event in the manner of the link's job-done signal: automatic reset, so one waiter
// consumes one signal.

#include <condition_variable>
#include <mutex>

namespace vantor {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool signalled) : signalled_(signalled) {}
    void set();
    void wait();
    // Waits at most `ms` milliseconds; true when the event was signalled.
    bool waitFor(int ms);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_;
};

}  // namespace vantor
