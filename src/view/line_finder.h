#pragma once
// Finding the modules of the line for the line panel: a thread of its own walks the
// addresses on a line session (the person's document lets go of the port meanwhile,
// as for a line job) at the program's network settings, the address aside, and reads
// each found module's network name. It reports through signals, which reach the panel
// queued. `stop` ends the walk before its next address.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "line/line_session.h"
#include "line/line_walk.h"

namespace vantor::gui {

class LineFinder : public QObject {
    Q_OBJECT
public:
    LineFinder(CPlimoDoc& document, int from, int to, QObject* parent = nullptr);
    // Stops the walk and waits for the address in progress.
    ~LineFinder() override;
    LineFinder(const LineFinder&) = delete;
    LineFinder& operator=(const LineFinder&) = delete;

    void stop();

signals:
    void asking(int address, int done, int total);
    void found(const vantor::FoundModule& module);
    // What answered at `address` cannot be read.
    void unreadable(int address, const QString& why);
    // The walk has ended; `stoppedAt` is the address it stopped before, -1 when whole;
    // `portFailure` tells why it did not start, or that the line was lost on the way.
    void finished(int stoppedAt, const QString& portFailure);

private:
    void run(const LineSettings& line, int from, int to);

    // A silent address is no news: the session's messages are not shown.
    std::unique_ptr<LineSession> session_ = std::make_unique<LineSession>(nullptr);
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace vantor::gui

Q_DECLARE_METATYPE(vantor::FoundModule)
