#pragma once
// Serves a module line on a terminal: reads what the configurator sends, hands it to
// every module on the line, and writes the replies back, at once or at the pace of a
// real line. Each module answers only what is addressed to it, as on an RS-485 bus.

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "sim/frame_log.h"
#include "sim/module_line.h"
#include "sim/terminal.h"

namespace vantor::sim {

struct ServeSettings {
    bool wireTime = false;        // replies wait for the request to have arrived and go out char by char
    int turnaroundMs = 1;         // the module's pause between request and reply on a timed line
    bool pseudoTerminal = false;  // check the client's line settings against the module's
    // The adapter between the client and the line:
    bool echo = false;  // hands every character the client sends back, as a two-wire converter hears itself
    int latencyMs = 0;  // passes characters on in chunks every so many ms, as a USB chip's latency timer does
};

class LineServer {
public:
    // The modules of the line, in the order the frame log names them.
    LineServer(Terminal& terminal, std::vector<ModuleLine*> modules, FrameLog& log, ServeSettings settings);
    LineServer(Terminal& terminal, ModuleLine& line, FrameLog& log, ServeSettings settings)
        : LineServer(terminal, std::vector<ModuleLine*>{&line}, log, settings) {}

    // Serves until `stopFd` becomes readable; false (with the reason) when the terminal
    // fails or is hung up (a serial device unplugged).
    bool run(int stopFd, std::string& error);

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        std::string characters;
        std::size_t sent = 0;
        Clock::time_point start;
        std::chrono::nanoseconds perCharacter{0};  // zero: all at once
        std::string from;                          // who sent it, on a line of several modules
        bool logged = true;                        // an adapter's echo is not the module's
    };
    struct Incoming {
        std::string characters;
        Clock::time_point due;  // when the adapter passes them on
    };

    void received(const std::string& bytes, Clock::time_point now);
    // Characters read from the client, passed on at once or at the adapter's next tick.
    void arrived(std::string bytes, Clock::time_point now);
    // Hands what is due of `incoming_` to the modules; the time until more is due.
    std::optional<Clock::duration> passOn(Clock::time_point now);
    // The adapter's tick at or before `time` (`later`: at or after); `time` itself
    // without a latency timer.
    Clock::time_point tick(Clock::time_point time, bool later) const;
    // Whether `module` hears the client: on a pseudo-terminal both must use the same
    // settings, or a real line would garble the characters.
    bool hears(ModuleLine& module, const std::string& bytes);
    // `from` names who answered, on a line of several modules.
    void schedule(const LineExchange& exchange, const ModuleLine& module, const std::string& from,
                  Clock::time_point now);
    // Writes what is due; the time until more is due, or nothing when the queue is empty.
    std::optional<Clock::duration> flush(Clock::time_point now, std::string& error);
    // New settings hold once the replies sent with the old ones have left.
    void settingsChanged(std::size_t module);
    // "16 KQ-16" on a line of several modules, else nothing; noteOf adds ": ".
    std::string nameOf(const ModuleLine& module) const;
    std::string noteOf(const ModuleLine& module) const;
    // The text for a line that was hung up or has vanished.
    std::string lineGone() const;

    Terminal& terminal_;
    std::vector<ModuleLine*> modules_;
    std::vector<NetworkSettings> listening_;  // what each module listens with on the line
    FrameLog& log_;
    ServeSettings settings_;
    std::deque<Outgoing> queue_;
    std::deque<Incoming> incoming_;
    Clock::time_point frameStart_;
};

}  // namespace vantor::sim
