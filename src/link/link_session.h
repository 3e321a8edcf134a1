#pragma once
// What one connection keeps beside its exchange engine: its line, the outcome of its
// runs, the link lock that serialises whole link commands and the frame lock that keeps
// frames whole, the events that stop and cancel its work, the event that ends an
// unattended task, the model in use, and what the front end decided for it. Whoever
// opens a connection
// (the document, a command of vantorctl, a test) owns one; no two connections share
// anything of it, so several lines can run side by side in one process.

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "link/cancel_event.h"
#include "link/sio.h"
#include "platform/auto_reset_event.h"
#include "platform/run_outcome.h"
#include "platform/serial_port.h"

namespace vantor {

// Decided by the front end before the link runs; the link's threads read them.
struct SessionChoices {
    // A port that cannot be opened is shown to the person (interactive use, not "silent").
    bool showPortFailures = true;
    // An unattended job: every task of the communication thread ends by signalling
    // jobDone, and a read task asks the front end to save afterwards when `saveAfterRead`.
    bool unattended = false;
    bool saveAfterRead = false;
    // The person holds the highest access level: parameters' attributes may be written.
    bool attributeWriting = false;
    // Where failed exchanges are appended, one line each; empty for no error log.
    std::string errorLogPath;
};

class LinkSession {
public:
    LinkSession() = default;
    explicit LinkSession(SessionChoices chosen) : choices(std::move(chosen)) {}
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    SessionChoices choices;

    RunOutcome& outcome() { return outcome_; }
    const RunOutcome& outcome() const { return outcome_; }

    // The line the frames travel on: the session's own serial port unless another line
    // (an in-process module, a test's) is attached in its place; nullptr goes back to
    // the port. Attach before exchanges run, or between them.
    Line& line() const { return *line_.load(std::memory_order_acquire); }
    void attachLine(Line* line) { line_.store(line ? line : &serialPort_, std::memory_order_release); }
    // The settings the link configured last, which the line opens with, for messages
    // that name the port.
    LineSettings lineSettings() const {
        std::lock_guard lock(settingsMutex_);
        return lineSettings_;
    }
    void setLineSettings(const LineSettings& settings) {
        std::lock_guard lock(settingsMutex_);
        lineSettings_ = settings;
    }

    // Held for whole link commands, which may nest an exchange that takes it again on the
    // same thread. Taken before the frame lock, always.
    std::recursive_mutex& linkLock() { return linkLock_; }
    // Held by every frame exchange, retries included, so that frames of different
    // threads never interleave.
    std::recursive_mutex& frameLock() { return frameLock_; }
    // Signalled at the end of every task of an unattended job.
    AutoResetEvent& jobDone() { return jobDone_; }
    // Set to end the line's work at once: every wait of the line watches it, so a
    // transaction waiting for its reply breaks off.
    StopEvent& stopEvent() { return stop_; }
    // Set to end a tree walk at its next parameter.
    CancelEvent& cancelEvent() { return cancel_; }

    // The catalogue index of the model in use on this connection, -1 while none is chosen.
    int model() const { return model_.load(); }
    void setModel(int model) { model_.store(model); }

private:
    RunOutcome outcome_;
    std::recursive_mutex linkLock_;
    std::recursive_mutex frameLock_;
    AutoResetEvent jobDone_{true};
    StopEvent stop_;
    Sio serialPort_{stop_};
    std::atomic<Line*> line_{&serialPort_};
    mutable std::mutex settingsMutex_;
    LineSettings lineSettings_;
    CancelEvent cancel_;
    std::atomic<int> model_{-1};
};

}  // namespace vantor
