/*
 * Checks ExitWatch, which waits on a named POSIX semaphore and, when asked, on SIGTERM and SIGINT,
 * and reports through its callback why it woke. A post or a signal is an ExitEvent and replaces
 * the RunOutcome's result flags with the cancelled bit alone, while stop() wakes it as Shutdown
 * and leaves the flags as they were. Each test reads the wake through a WakeRecorder, whose
 * promise can be set only once. The signal tests set the dispositions back to default, so later
 * tests in the process start from the default.
 */
#include <semaphore.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <string>

#include "platform/exit_event.h"
#include "support/named_semaphore.h"

namespace vantor {
namespace {

// A name of this test process, so that parallel runs do not meet.
std::string eventName(const std::string& what) { return "vantor-test-" + what + "-" + std::to_string(::getpid()); }

// Waits on the watch's callback; each watch wakes it once.
class WakeRecorder {
public:
    ExitWatch::Callback callback() {
        // Setting the promise a second time throws std::future_error, so a callback that fires
        // twice does not pass unnoticed.
        return [this](ExitWatchWake wake) { promise_.set_value(wake); };
    }
    // Blocks until the callback has run; get() can be called only once per recorder.
    ExitWatchWake wait() { return future_.get(); }

private:
    // Declared before future_ so that it is constructed first, because future_'s initialiser reads
    // it.
    std::promise<ExitWatchWake> promise_;
    std::future<ExitWatchWake> future_ = promise_.get_future();
};

TEST(ExitWatch, AnotherProgramPostingTheEventWakesItAndTheResultIsCancelledAlone) {
    RunOutcome state;
    // Two flags are set beforehand to show that the exit event replaces every flag rather than
    // adding the cancelled bit.
    state.replaceResultFlags((1u << kResultNoAnswer) | (1u << kResultDeviceError));
    const std::string name = eventName("post");
    WakeRecorder recorder;
    ExitWatch watch(state);
    ASSERT_TRUE(watch.start({name, false}, recorder.callback()));

    // Named POSIX semaphores take a leading slash, and opening without O_CREAT succeeds only
    // because start() has already created the semaphore.
    sem_t* other = sem_open(("/" + name).c_str(), 0);
    ASSERT_NE(other, SEM_FAILED) << "the watch creates the semaphore";
    ASSERT_EQ(sem_post(other), 0);
    sem_close(other);

    EXPECT_EQ(recorder.wait(), ExitWatchWake::ExitEvent);
    EXPECT_EQ(state.resultFlags(), 1u << kResultCancelled);
    // The code is 200 plus the lowest set bit, so the cancelled flag alone gives 205.
    EXPECT_EQ(state.exitCode(), 205);
    watch.stop();
}

TEST(ExitWatch, APostBeforeTheWatchStartsIsKeptAndTheNameGoesWithTheWatch) {
    RunOutcome state;
    const std::string name = eventName("early");
    // The post comes before any watch exists, so start() finds the count already raised and wakes
    // at once.
    ASSERT_TRUE(test::postNamedSemaphore(name));
    WakeRecorder recorder;
    ExitWatch watch(state);
    ASSERT_TRUE(watch.start({name, false}, recorder.callback()));
    EXPECT_EQ(recorder.wait(), ExitWatchWake::ExitEvent);
    watch.stop();

    // After stop() the name is gone, so opening it without creating fails.
    EXPECT_EQ(sem_open(("/" + name).c_str(), 0), SEM_FAILED);
}

TEST(ExitWatch, ShutdownWakesItWithoutTouchingTheResult) {
    // The empty name runs the watch with no semaphore at all; start() still succeeds, and only
    // stop() wakes it.
    for (const std::string& name : {eventName("shutdown"), std::string()}) {
        RunOutcome state;
        state.replaceResultFlags(1u << kResultNoAnswer);
        WakeRecorder recorder;
        ExitWatch watch(state);
        ASSERT_TRUE(watch.start({name, false}, recorder.callback())) << name;
        watch.stop();
        EXPECT_EQ(recorder.wait(), ExitWatchWake::Shutdown) << name;
        EXPECT_EQ(state.resultFlags(), 1u << kResultNoAnswer) << name;
        // A second stop() after the wake must not call the callback again.
        watch.stop();
    }
}

TEST(ExitWatch, StopIsIdempotentAndAWatchNeverStartedStopsToo) {
    RunOutcome untouched;
    ExitWatch never(untouched);
    // A watch that was never started has nothing to wake, and stopping it twice must not fail.
    never.stop();
    never.stop();

    RunOutcome state;
    WakeRecorder recorder;
    ExitWatch watch(state);
    ASSERT_TRUE(watch.start({eventName("twice"), false}, recorder.callback()));
    watch.stop();
    watch.stop();
    EXPECT_EQ(recorder.wait(), ExitWatchWake::Shutdown);
}

TEST(ExitWatch, ANameNoSemaphoreCanHaveLeavesTheShutdownWatch) {
    RunOutcome state;
    WakeRecorder recorder;
    ExitWatch watch(state);
    // A slash inside the name is not allowed in a semaphore name, so start() fails, yet stop()
    // still wakes the callback as Shutdown.
    EXPECT_FALSE(watch.start({"no/such/name", false}, recorder.callback()));
    watch.stop();
    EXPECT_EQ(recorder.wait(), ExitWatchWake::Shutdown);
}

TEST(ExitWatch, TerminationSignalsActAsTheExitEvent) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        RunOutcome state;
        state.replaceResultFlags(1u << kResultTransmission);
        WakeRecorder recorder;
        ExitWatch watch(state);
        ASSERT_TRUE(watch.start({"", true}, recorder.callback()));

        // A second watch cannot take the signals away from the first.
        ExitWatch second(state);
        // The second start fails while the first watch holds the signals, and its stop() must not
        // take them from the first.
        EXPECT_FALSE(second.start({"", true}, [](ExitWatchWake) {}));
        second.stop();

        // raise() delivers the signal to this process, where the first watch's handler turns it
        // into the exit event.
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_EQ(recorder.wait(), ExitWatchWake::ExitEvent) << signalNumber;
        EXPECT_EQ(state.resultFlags(), 1u << kResultCancelled);
        watch.stop();

        struct sigaction restored {};
        sigaction(signalNumber, nullptr, &restored);
        EXPECT_EQ(restored.sa_handler, SIG_DFL) << "the watch gives the signal back";
        // Resets the signal even if the expectation failed, so the next signal in the loop and
        // later tests start from the default.
        std::signal(signalNumber, SIG_DFL);
    }
}

TEST(ExitWatch, SignalsGivenBackWhileTheWatchGoesOn) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // A disposition other than the default lets the test tell that releaseSignals() restores what
    // was there before start().
    sigaction(SIGTERM, &ignore, nullptr);

    RunOutcome state;
    WakeRecorder recorder;
    ExitWatch watch(state);
    ASSERT_TRUE(watch.start({"", true}, recorder.callback()));
    // The second call must leave the restored disposition alone.
    watch.releaseSignals();
    watch.releaseSignals();
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "the disposition from before the watch";
    ASSERT_EQ(std::raise(SIGTERM), 0);  // ignored: the watch must not wake on it

    watch.stop();
    // The watch keeps running after giving the signals back and still wakes for stop().
    EXPECT_EQ(recorder.wait(), ExitWatchWake::Shutdown);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace vantor
