/*
 * Drives a gensio library instance on a selector without threads, run by the caller's thread
 * inside serviceUntil. Each round checks the done predicate and the stop event, then waits on one
 * waiter until a library callback calls wake or the deadline passes. watchReadable registers
 * descriptors whose read handlers run inside that wait, and watch uses it for the stop event's
 * descriptor. The destructor clears every handler, waits up to one second for the cleared
 * callbacks, then releases the descriptors and frees the library objects in reverse order of
 * creation.
 */
#include "platform/gensio_loop.h"

#include <gensio/gensio.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/gensio_unix.h>
#include <gensio/selector.h>
#include <pthread.h>

#include <utility>

namespace vantor {

namespace {

// Removing a watch waits this long for the library to let go of it.
constexpr auto kUnwatchLimit = std::chrono::seconds(1);

gensio_time gensioTime(GensioLoop::Clock::duration left) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // For example, 1.5 s left gives {1, 500000000}.
    return {ns / 1'000'000'000, static_cast<std::int32_t>(ns % 1'000'000'000)};
}

}  // namespace

GensioLoop::GensioLoop() {
    // A selector without threads: only the thread inside serviceUntil ever runs it.
    if (sel_alloc_selector_nothread(&selector_) != 0) return;
    // Any failed step leaves waiter_ null, which started() reports; the destructor frees only what
    // was allocated.
    if (gensio_unix_funcs_alloc(selector_, 0, &os_) != 0) return;
    waiter_ = gensio_os_funcs_alloc_waiter(os_);
}

GensioLoop::~GensioLoop() {
    for (auto& watch : watches_) os_->clear_fd_handlers(watch->iod);
    // finishUntil ignores the stop event so that letting go of the handlers is not cut short. done
    // holds once each watch's cleared callback has run.
    finishUntil(Clock::now() + kUnwatchLimit, [this] {
        for (const auto& watch : watches_)
            if (!watch->cleared) return false;
        return true;
    });
    for (auto& watch : watches_) os_->release_iod(watch->iod);
    if (waiter_) gensio_os_funcs_free_waiter(os_, waiter_);
    if (os_) gensio_os_funcs_free(os_);
    if (selector_) sel_free_selector(selector_);
}

bool GensioLoop::watchReadable(int fd, std::function<void()> onReadable) {
    if (!started()) return false;
    auto watch = std::make_unique<Watch>();
    watch->loop = this;
    watch->onReadable = std::move(onReadable);
    if (os_->add_iod(os_, GENSIO_IOD_SOCKET, fd, &watch->iod) != 0) return false;
    // Lambdas without captures convert to the plain function pointers the library takes; the Watch
    // comes back as the data argument.
    const auto onRead = [](gensio_iod*, void* data) { static_cast<Watch*>(data)->onReadable(); };
    const auto onCleared = [](gensio_iod*, void* data) {
        auto& w = *static_cast<Watch*>(data);
        w.cleared = true;
        w.loop->wake();
    };
    // On failure the iod is released, and the Watch is freed with its unique_ptr.
    if (os_->set_fd_handlers(watch->iod, watch.get(), onRead, nullptr, nullptr, onCleared) != 0) {
        os_->release_iod(watch->iod);
        return false;
    }
    os_->set_read_handler(watch->iod, true);
    watches_.push_back(std::move(watch));
    return true;
}

bool GensioLoop::watch(const StopEvent& stop) {
    // The event stays set until it is reset: every round of the loop wakes the waiter
    // then, and serviceUntil sees the event and returns.
    if (!watchReadable(stop.fd(), [this] { wake(); })) return false;
    stop_ = &stop;
    return true;
}

WaitResult GensioLoop::serviceUntil(Clock::time_point deadline, const std::function<bool()>& done) {
    if (!started()) return WaitResult::Failed;
    // SIGPIPE stays held on this thread for the whole loop, since callbacks run inside it.
    const NoBrokenPipeSignal noSignal;
    for (;;) {
        if (done()) return WaitResult::Ready;
        // done is tested before the stop event, so finished work reports Ready even when stop is
        // also set.
        if (stop_ && stop_->isSet()) return WaitResult::Stopped;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return WaitResult::TimedOut;
        gensio_time timeout = gensioTime(left);
        // Wakes are counted: one left over from an earlier round only costs a round.
        gensio_os_funcs_wait(os_, waiter_, 1, &timeout);
    }
}

WaitResult GensioLoop::finishUntil(Clock::time_point deadline, const std::function<bool()>& done) {
    // The stop event is set aside for this call only and restored afterwards.
    const StopEvent* const stop = std::exchange(stop_, nullptr);
    const WaitResult result = serviceUntil(deadline, done);
    stop_ = stop;
    return result;
}

void GensioLoop::wake() { gensio_os_funcs_wake(os_, waiter_); }

NoBrokenPipeSignal::NoBrokenPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // Remembers whether SIGPIPE was already pending, so the destructor does not take away a signal
    // raised before.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
}

NoBrokenPipeSignal::~NoBrokenPipeSignal() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{0, 0};
        // A zero timeout takes the pending SIGPIPE without blocking, before the old mask is
        // restored and could deliver it.
        sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vantor
