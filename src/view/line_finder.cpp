/*
 * Runs LineFinder's walk on its own thread. run reaches the line, walks the addresses through
 * hooks that emit the signals, and closes the line before emitting finished. stop and the
 * destructor end the walk through stopping_ and the session's cancel event.
 */
#include "view/line_finder.h"

#include "line/module_backup.h"

namespace vantor::gui {

LineFinder::LineFinder(CPlimoDoc& document, int from, int to, QObject* parent) : QObject(parent) {
    // FoundModule has to be registered to travel in a queued signal.
    qRegisterMetaType<vantor::FoundModule>();
    // The line is taken on the constructing thread and handed over by value; session_ already
    // exists because it is initialised before the body runs.
    thread_ = std::thread([this, from, to, line = session_->takeLineOf(document)] { run(line, from, to); });
}

LineFinder::~LineFinder() {
    stop();
    thread_.join();
}

void LineFinder::stop() {
    stopping_ = true;
    session_->document().session().cancelEvent().set();
}

void LineFinder::run(const LineSettings& line, int from, int to) {
    CPlimoDoc& document = session_->document();
    int stoppedAt = -1;
    QString portFailure;
    {
        LineWalk walk(document, line);
        if (!walk.reachLine()) portFailure = QString::fromStdString(document.link().PortFailureText());
        WalkHooks hooks;
        hooks.progress = [this, &stoppedAt](int address, int done, int total) {
            stoppedAt = address;
            emit asking(address, done, total);
        };
        hooks.stopped = [this] { return stopping_.load(); };
        hooks.found = [this, &document](const FoundModule& module) {
            FoundModule named = module;
            named.networkName = ReadNetworkName(document, module);
            emit found(named);
        };
        hooks.unreadable = [this](int address, const std::string& why) {
            emit unreadable(address, QString::fromStdString(why));
        };
        if (portFailure.isEmpty()) walk.walk(from, to, hooks);
        if (portFailure.isEmpty()) portFailure = QString::fromStdString(walk.lost());
        // stoppedAt keeps the last address asked only when the walk was stopped; a whole walk
        // reports -1.
        if (!stopping_) stoppedAt = -1;
    }
    document.link().CloseLine();
    emit finished(stoppedAt, portFailure);
}

}  // namespace vantor::gui
