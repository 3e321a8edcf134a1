#include "view/line_finder.h"

#include "document/configuration_document.h"

namespace vantor::gui {

LineFinder::LineFinder(CPlimoDoc& document, int from, int to, QObject* parent) : QObject(parent), document_(document) {
    qRegisterMetaType<vantor::FoundModule>();
    thread_ = std::thread([this, from, to] { run(from, to); });
}

LineFinder::~LineFinder() {
    stop();
    thread_.join();
    document_.session().cancelEvent().reset();
}

void LineFinder::stop() {
    stopping_ = true;
    document_.session().cancelEvent().set();
}

void LineFinder::run(int from, int to) {
    int stoppedAt = -1;
    QString portFailure;
    {
        LineWalk walk(document_, document_.networkSettings().lineSettings());
        // The port may be closed: a line job had it meanwhile.
        if (!walk.reachLine()) portFailure = QString::fromStdString(document_.link().PortFailureText());
        WalkHooks hooks;
        hooks.progress = [this, &stoppedAt](int address, int done, int total) {
            stoppedAt = address;
            emit asking(address, done, total);
        };
        hooks.stopped = [this] { return stopping_.load(); };
        hooks.found = [this](const FoundModule& module) { emit found(module); };
        if (portFailure.isEmpty()) walk.walk(from, to, hooks);
        if (!stopping_) stoppedAt = -1;
    }
    // The stop is served: the link's next task must not see it.
    document_.session().cancelEvent().reset();
    emit finished(stoppedAt, portFailure);
}

}  // namespace vantor::gui
