#pragma once
// An event loop of the gensio library (the protocol library behind the network lines)
// that belongs to one user and runs only inside serviceUntil, on the thread that calls
// it: no thread of the library's own, so a wait ends when its caller's stop event is
// set, as a serial port's waits do.

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "platform/port_channel.h"

struct gensio_os_funcs;
struct gensio_waiter;
struct gensio_iod;
struct selector_s;

namespace vantor {

class GensioLoop {
public:
    using Clock = PortChannel::Clock;

    GensioLoop();
    ~GensioLoop();
    GensioLoop(const GensioLoop&) = delete;
    GensioLoop& operator=(const GensioLoop&) = delete;

    // False when the library could not be started; nothing else works then.
    bool started() const { return waiter_ != nullptr; }
    gensio_os_funcs* os() const { return os_; }

    // Calls `onReadable` from inside serviceUntil while `fd` has something to read.
    bool watchReadable(int fd, std::function<void()> onReadable);
    // Ends every wait once `stop` is set.
    bool watch(const StopEvent& stop);

    // Runs the loop until `done`, the deadline or the stop event. Callbacks of the
    // library call wake() when something they did may have made `done` true.
    WaitResult serviceUntil(Clock::time_point deadline, const std::function<bool()>& done);
    // The same without the stop event: letting go of a connection must not be cut short,
    // or the library keeps what it holds for it.
    WaitResult finishUntil(Clock::time_point deadline, const std::function<bool()>& done);
    void wake();

private:
    struct Watch {
        GensioLoop* loop = nullptr;
        gensio_iod* iod = nullptr;
        std::function<void()> onReadable;
        bool cleared = false;
    };

    selector_s* selector_ = nullptr;
    gensio_os_funcs* os_ = nullptr;
    gensio_waiter* waiter_ = nullptr;
    const StopEvent* stop_ = nullptr;
    std::vector<std::unique_ptr<Watch>> watches_;
};

// A write to a connection the far end has closed raises SIGPIPE, which would end the
// program: while one of these lives, the signal is held back on this thread, and one
// raised meanwhile is taken off again, so that the write fails instead.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal();
    ~NoBrokenPipeSignal();
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    sigset_t pipe_{}, previous_{};
    bool wasPending_ = false;
};

}  // namespace vantor
