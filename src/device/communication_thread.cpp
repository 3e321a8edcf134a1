// The communication thread's loop and the end of a task.

#include "device/communication_thread.h"

#include "device/device.h"
#include "elements/object_with_parameters.h"
#include "platform/thread_priority.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {

// thread_ is declared last, so every other member is set up before run() starts on the new thread.
CommunicationThread::CommunicationThread(Device& device)
    : device_(device), link_(device.link()), thread_([this] { run(); }) {}

CommunicationThread::~CommunicationThread() { stop(); }

bool CommunicationThread::start(OperationCode code, ObjectWithParameters* element, Parameter* single) {
    {
        std::lock_guard lock(mutex_);
        // Refuses a new task while one is pending or executing, or once stop() was asked. The old
        // outcome is cleared so that wait() cannot return it for this task.
        if (running_ || stopping_) return false;
        pending_ = Task{code, element, single};
        running_ = true;
        outcome_.reset();
    }
    changed_.notify_all();
    return true;
}

std::optional<TaskOutcome> CommunicationThread::wait() {
    std::unique_lock lock(mutex_);
    // outcome_ stays empty when the thread stopped before it began the task, because run() then
    // clears running_ without storing an outcome.
    changed_.wait(lock, [this] { return !running_; });
    return outcome_;
}

bool CommunicationThread::busy() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void CommunicationThread::stop() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex so that run()'s wait predicate sees it. run() checks it
        // only between tasks, so join() waits for a task in progress to end.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CommunicationThread::run() {
    SetCurrentThreadPriority(ThreadPriority::AboveNormal);
    for (;;) {
        // execute() sets this after it reopened an unusable port. The line is closed here, before
        // waiting for the next task, by the only thread that touches the flag.
        if (closeBeforeNext_) {
            link_.CloseLine();
            closeBeforeNext_ = false;
        }
        Task task{};
        {
            std::unique_lock lock(mutex_);
            // Stopping wins over a pending task, which is dropped in the branch below.
            changed_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_) {
                // A task handed over but never begun still ends its waiter.
                running_ = false;
                pending_.reset();
                changed_.notify_all();
                return;
            }
            // The task is copied out under the mutex and execute() runs without it, so busy() and
            // wait() are not blocked during the exchange.
            task = *pending_;
            pending_.reset();
        }
        const TaskOutcome outcome = execute(task);
        {
            std::lock_guard lock(mutex_);
            // The outcome is stored under the same lock that clears running_, so a waiter woken by
            // running_ false always finds it.
            outcome_ = outcome;
            running_ = false;
        }
        changed_.notify_all();
    }
}

TaskOutcome CommunicationThread::execute(const Task& task) {
    // The link lock is held for the whole task, commandDone included, so CheckConnection and the
    // sampling thread cannot exchange in between.
    std::lock_guard linkLock(link_.session().linkLock());
    TaskOutcome outcome;
    outcome.code = task.code;
    outcome.total = link_.progressTotal;
    if (!link_.portUsable()) {
        link_.ReopenLine();
        outcome.portReopened = true;
        closeBeforeNext_ = true;
    }

    if (isSingleParameterTask(task.code)) {
        link_.progressDone = 0;
        const int result = task.code == OperationCode::ReadOne ? link_.ReadParameter(*task.single, true)
                                                               : link_.WriteParameter(*task.single, 1);
        // A single-parameter task counts one parameter, which failed when the call returned
        // non-zero.
        outcome.counts = {1, result != 0};
    } else if (task.code == OperationCode::ReadAll) {
        outcome.counts = task.element->ReadValues(link_);
    } else if (task.code == OperationCode::Compare) {
        outcome.counts = task.element->CompareValues(link_);
    } else {
        // Every other code is a write, with the mode taken from the code.
        outcome.counts = task.element->WriteValues(link_, writeModeOf(task.code));
    }
    outcome.cancelled = link_.cancelled();
    // A read or comparison that the cancel event stopped leaves the parameter it stopped
    // at out of the handled ones although it was asked: counted here, it is not also
    // taken for one never reached.
    const bool walkStoppedAtFailure = outcome.cancelled && outcome.counts.exchangeFailures() > 0 &&
                                      (task.code == OperationCode::ReadAll || task.code == OperationCode::Compare);
    // Example: total 10, a cancelled read that handled 4 and had an exchange failure becomes 5
    // handled. The bound keeps handled from passing total.
    if (walkStoppedAtFailure && outcome.counts.handled < outcome.total) ++outcome.counts.handled;

    const bool writes = task.code == OperationCode::WriteAll || task.code == OperationCode::WriteChanges ||
                        task.code == OperationCode::WriteDefaults || task.code == OperationCode::WriteOne;
    // A write that wrote nothing has nothing for the module to take over.
    if (writes && outcome.counts.handled > 0 && outcome.counts.failed == 0) {
        const DeviceModelLink* model = link_.deviceModel;
        // With no device model, no restart is asked for.
        outcome.restartWanted = model && model->InitAfterWrite();
    }
    commandDone(outcome);
    return outcome;
}

namespace {

// "Task accomplished" only where every parameter was exchanged.
std::string closingLine(const TaskOutcome& outcome) {
    if (!outcome.failed()) return Text("IDS_STRING307");
    return FormatTextArgs(Text("IDS_TASK_FAILED"), outcome.failedOrMissed(), outcome.range());
}

}  // namespace

void CommunicationThread::commandDone(TaskOutcome& outcome) {
    UserInterface& ui = link_.userInterface();
    // A final progress entry with the done count.
    ui.progressLog("", link_.progressDone);
    ui.taskDone(closingLine(outcome));

    const bool stopping = link_.session().stopEvent().isSet();
    // exchange(false) reads and clears the flag in one step, so a network change is reported once,
    // even when stopping. When the flag was set, INIT is not written even if restartWanted.
    if (link_.networkSettingsChanged.exchange(false)) {
        if (!stopping) {
            ui.requestApplyNetworkSettings();
            outcome.applyRequested = true;
        }
    } else if (outcome.restartWanted && !stopping) {
        std::string reason;
        outcome.initSent = device_.WriteInit(reason);
        if (!outcome.initSent) ui.message(Text("IDS_STRING179") + reason, "", MessageIcon::None, MessageButtons::Ok);
    }

    // The unattended job waits on jobDone, which is set only here.
    if (const SessionChoices& choices = link_.session().choices; choices.unattended) {
        if (choices.saveAfterRead) ui.requestSaveAfterRead();
        link_.session().jobDone().set();
    }
    // Cleared so that the next task does not stop at its first parameter.
    link_.cancelEvent().reset();
}

}  // namespace vantor
