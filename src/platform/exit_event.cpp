/*
 * Runs the exit watch. start picks the named semaphore or a private one, may install SIGTERM and
 * SIGINT handlers that post it, and starts one thread that blocks until the semaphore is posted.
 * That thread tells the program's own stop from an exit request by the shuttingDown_ flag, marks
 * the run cancelled on an exit request, and calls the callback. stop gives the signals back,
 * posts, joins, then destroys the private semaphore or closes and unlinks the named one.
 */
#include "platform/exit_event.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

namespace vantor {

namespace {

// The semaphore the signal handler posts; null while no watch catches the signals.
std::atomic<sem_t*> signalledSemaphore{nullptr};
// A signal handler may only touch lock-free atomics, hence this check.
static_assert(std::atomic<sem_t*>::is_always_lock_free, "the signal handler reads it");

extern "C" void postExitSemaphore(int) {
    // errno is saved and restored because sem_post inside the handler may change it under the
    // interrupted code.
    const int savedErrno = errno;
    if (sem_t* semaphore = signalledSemaphore.load()) sem_post(semaphore);
    errno = savedErrno;
}

}  // namespace

bool ExitWatch::start(const ExitWatchSources& sources, Callback onWake) {
    if (watcher_.joinable()) return false;
    onWake_ = std::move(onWake);
    shuttingDown_.store(false);
    bool allSources = true;
    if (!sources.eventName.empty()) openSemaphore(sources.eventName);
    if (!semaphore_) {
        // A name that could not be opened makes start return false, while the private semaphore
        // still serves the shutdown wake.
        allSources = sources.eventName.empty();
        sem_init(&privateSemaphore_, 0, 0);
        semaphore_ = &privateSemaphore_;
    }
    if (sources.terminationSignals) allSources &= catchSignals();
    watcher_ = std::thread([this] { watch(); });
    return allSources;
}

void ExitWatch::openSemaphore(const std::string& eventName) {
    const std::string name = "/" + eventName;
    sem_t* semaphore = sem_open(name.c_str(), O_CREAT, 0600, 0);
    if (semaphore == SEM_FAILED) return;
    semaphore_ = semaphore;
    semaphoreName_ = name;
}

bool ExitWatch::catchSignals() {
    sem_t* expected = nullptr;
    // Only one watch can hold the process-wide handler slot; a second one gets false and watches
    // without signals.
    if (!signalledSemaphore.compare_exchange_strong(expected, semaphore_)) return false;
    struct sigaction action {};
    action.sa_handler = postExitSemaphore;
    // Reads and writes that the signal interrupts on other threads go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
    catchingSignals_ = true;
    return true;
}

void ExitWatch::releaseSignals() {
    if (!catchingSignals_) return;
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    signalledSemaphore.store(nullptr);
    catchingSignals_ = false;
}

void ExitWatch::watch() {
    // The wait is retried only when a signal interrupted it; any other error also ends the wait.
    while (sem_wait(semaphore_) != 0 && errno == EINTR) {}
    const ExitWatchWake wake = shuttingDown_.load() ? ExitWatchWake::Shutdown : ExitWatchWake::ExitEvent;
    if (wake == ExitWatchWake::ExitEvent) outcome_.replaceResultFlags(1u << kResultCancelled);
    if (onWake_) onWake_(wake);
}

void ExitWatch::stop() {
    if (!watcher_.joinable()) return;
    // Signals go back to their previous dispositions before the semaphore is closed.
    releaseSignals();
    shuttingDown_.store(true);
    // This post wakes the watcher if it is still waiting. If the exit event already woke it, the
    // extra count goes away with the semaphore.
    sem_post(semaphore_);
    watcher_.join();
    if (semaphoreName_.empty()) {
        sem_destroy(&privateSemaphore_);
    } else {
        sem_close(semaphore_);
        sem_unlink(semaphoreName_.c_str());
        semaphoreName_.clear();
    }
    semaphore_ = nullptr;
}

}  // namespace vantor
