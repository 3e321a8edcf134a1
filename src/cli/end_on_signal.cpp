/*
 * When the exit event fires, the watch's thread sets a process-wide flag and runs the link-stop
 * callback. status() then turns whatever status the command returns into the cancelled code.
 */
#include "cli/end_on_signal.h"

#include <atomic>
#include <utility>

namespace vantor::cli {

namespace {

// Process-wide rather than per object, so the static ended() and status() can read it from main
// after the command returns.
std::atomic<bool> endedBySignal{false};

}  // namespace

EndOnSignal::EndOnSignal(RunOutcome& outcome, std::function<void()> stopLink) : watch_(outcome) {
    watch_.start({{}, true}, [stop = std::move(stopLink)](ExitWatchWake wake) {
        if (wake != ExitWatchWake::ExitEvent) return;
        endedBySignal = true;
        stop();
    });
}

bool EndOnSignal::ended() { return endedBySignal; }

int EndOnSignal::status(int status) { return ended() ? 200 + kResultCancelled : status; }

}  // namespace vantor::cli
