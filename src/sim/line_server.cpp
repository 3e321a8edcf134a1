#include "sim/line_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "description/catalogue.h"
#include "platform/serial_port.h"
#include "text/texts.h"

namespace vantor::sim {
namespace {

std::chrono::nanoseconds characterTime(const LineSettings& line) {
    return std::chrono::nanoseconds(static_cast<long long>(line.characterMicros() * 1000.0));
}

// A real module has a processor of its own; this one shares the machine. A timer may
// fire 50 µs late by default, more than half a character time at the fastest rates,
// and on a busy machine a woken thread may wait a millisecond for a processor: the
// serving thread asks for exact timers and, where it is allowed to, for the real-time
// class (its loop only ever waits, it never spins).
void keepCharacterTimes() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const sched_param lowestRealTime{sched_get_priority_min(SCHED_FIFO)};
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowestRealTime);
}

std::string describe(const LineSettings& line) {
    return std::to_string(line.baud) + " " + parityName(line.parity) + " " + std::to_string(line.dataBits) + "/" +
           std::to_string(line.stopBits);
}

// Two replies sent at once: where either driver pulls the line to 0 it is 0 (the idle
// level is 1), and the longer one goes on alone.
std::string collided(const std::string& first, const std::string& second) {
    std::string line = first.size() >= second.size() ? first : second;
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
        line[i] = static_cast<char>(first[i] & second[i]);
    return line;
}

}  // namespace

std::string LineServer::lineGone() const { return FormatText(Text("IDS_PORT_DISCONNECTED"), terminal_.path()); }

LineServer::LineServer(Terminal& terminal, std::vector<ModuleLine*> modules, FrameLog& log, ServeSettings settings)
    : terminal_(terminal), modules_(std::move(modules)), log_(log), settings_(settings) {
    for (const ModuleLine* module : modules_) listening_.push_back(module->module().settings());
    // Never wait on the line: a stop request must be heard even when nobody reads.
    const int flags = fcntl(terminal_.fd(), F_GETFL);
    if (flags >= 0) fcntl(terminal_.fd(), F_SETFL, flags | O_NONBLOCK);
}

std::string LineServer::nameOf(const ModuleLine& module) const {
    if (modules_.size() < 2) return {};
    const VirtualModule& m = module.module();
    return std::to_string(m.settings().address) + " " + modelDisplayName(m.model());
}

std::string LineServer::noteOf(const ModuleLine& module) const {
    const std::string name = nameOf(module);
    return name.empty() ? name : name + ": ";
}

bool LineServer::hears(ModuleLine& module, const std::string& bytes) {
    if (!settings_.pseudoTerminal) return true;
    auto client = terminal_.currentSettings();
    const LineSettings own = module.module().settings().line;
    if (client && !terminal_.carriesCharacterFormat()) {
        client->parity = own.parity;
        client->dataBits = own.dataBits;
    }
    if (!client || *client == own) return true;
    log_.write("!", noteOf(module) + "line settings differ (client " + describe(*client) + ", module " + describe(own) +
                        "), ignored: " + bytes);
    return false;
}

void LineServer::received(const std::string& bytes, Clock::time_point now) {
    if (std::none_of(modules_.begin(), modules_.end(), [](const ModuleLine* m) { return m->inFrame(); }))
        frameStart_ = now;
    // Every module takes the frames off the line; the log tells each frame once.
    struct Reply {
        LineExchange exchange;
        const ModuleLine* module;
        std::string from;
    };
    std::vector<Reply> replies;
    bool logged = false;
    for (ModuleLine* module : modules_) {
        if (!hears(*module, bytes)) continue;
        const std::vector<LineExchange> exchanges = module->receive(bytes);
        for (const LineExchange& exchange : exchanges) {
            if (!logged) log_.write("<", exchange.received);
            if (!exchange.reply) continue;
            // Two modules at one address answer the same request at once: on the wire
            // the replies collide.
            const auto same = std::find_if(replies.begin(), replies.end(), [&exchange](const Reply& reply) {
                return reply.exchange.received == exchange.received;
            });
            if (same == replies.end()) {
                replies.push_back({exchange, module, nameOf(*module)});
            } else {
                same->exchange.reply = collided(*same->exchange.reply, *exchange.reply);
                same->from += " and " + nameOf(*module) + ", collided";
            }
        }
        logged = logged || !exchanges.empty();
    }
    for (const Reply& reply : replies) schedule(reply.exchange, *reply.module, reply.from, now);
}

void LineServer::schedule(const LineExchange& exchange, const ModuleLine& module, const std::string& from,
                          Clock::time_point now) {
    Outgoing outgoing;
    outgoing.characters = *exchange.reply;
    outgoing.from = from;
    outgoing.start = now;
    if (settings_.wireTime) {
        const auto perCharacter = characterTime(exchange.replySettings.line);
        const auto arrived = std::chrono::time_point_cast<Clock::duration>(
            frameStart_ + perCharacter * static_cast<long long>(exchange.received.size()));
        outgoing.start = std::max(now, arrived) + std::chrono::milliseconds(settings_.turnaroundMs);
        outgoing.perCharacter = perCharacter;
    }
    outgoing.start += std::chrono::milliseconds(module.extraDelayMs());
    if (!queue_.empty()) {
        const Outgoing& last = queue_.back();
        const auto lastEnds = std::chrono::time_point_cast<Clock::duration>(
            last.start + last.perCharacter * static_cast<long long>(last.characters.size()));
        outgoing.start = std::max(outgoing.start, lastEnds);
    }
    queue_.push_back(std::move(outgoing));
}

void LineServer::settingsChanged(std::size_t module) {
    const NetworkSettings& settings = listening_[module] = modules_[module]->module().settings();
    log_.write("!", noteOf(*modules_[module]) + "now at address " + std::to_string(settings.address) + " (" +
                        std::to_string(settings.addressLength) + "-bit), " + describe(settings.line));
    // A real line takes the settings of the module that changed them.
    if (!settings_.pseudoTerminal) terminal_.apply(settings.line);
}

std::optional<LineServer::Clock::duration> LineServer::flush(Clock::time_point now, std::string& error) {
    while (!queue_.empty()) {
        Outgoing& head = queue_.front();
        // On a timed line a character can be read once its last bit is in, one
        // character time after it began.
        const auto firstDue = std::chrono::time_point_cast<Clock::duration>(head.start + head.perCharacter);
        if (now < firstDue) return firstDue - now;
        std::size_t due = head.characters.size();
        if (head.perCharacter.count() > 0)
            due = std::min<std::size_t>(due, static_cast<std::size_t>((now - head.start) / head.perCharacter));
        bool lineFull = false;
        while (head.sent < due && !lineFull) {
            const ssize_t written = ::write(terminal_.fd(), head.characters.data() + head.sent, due - head.sent);
            if (written >= 0)
                head.sent += static_cast<std::size_t>(written);
            else if (errno == EAGAIN)
                lineFull = true;
            else if (isDisconnection(errno)) {
                error = lineGone();
                return std::nullopt;
            } else if (errno != EINTR) {
                error = std::string("write: ") + std::strerror(errno);
                return std::nullopt;
            }
        }
        if (lineFull) {
            // Nobody takes the characters off the line: like a real module's, they are lost.
            log_.write("!", "nobody reads the line, reply lost: " + head.characters);
        } else if (head.sent < head.characters.size()) {
            return head.start + head.perCharacter * static_cast<long long>(head.sent + 1) - now;
        } else if (head.logged) {
            log_.write(">", head.characters, head.from);
        }
        queue_.pop_front();
    }
    return std::nullopt;
}

LineServer::Clock::time_point LineServer::tick(Clock::time_point time, bool later) const {
    if (settings_.latencyMs <= 0) return time;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(settings_.latencyMs));
    const Clock::time_point before(period * (time.time_since_epoch() / period));
    return later && before < time ? before + period : before;
}

void LineServer::arrived(std::string bytes, Clock::time_point now) {
    if (settings_.echo) {
        Outgoing echo;
        echo.characters = bytes;
        echo.start = now;
        echo.logged = false;
        queue_.push_back(std::move(echo));
    }
    incoming_.push_back({std::move(bytes), tick(now, true)});
}

std::optional<LineServer::Clock::duration> LineServer::passOn(Clock::time_point now) {
    while (!incoming_.empty() && incoming_.front().due <= now) {
        received(incoming_.front().characters, incoming_.front().due);
        incoming_.pop_front();
    }
    if (incoming_.empty()) return std::nullopt;
    return incoming_.front().due - now;
}

bool LineServer::run(int stopFd, std::string& error) {
    if (settings_.wireTime) keepCharacterTimes();
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto untilIncoming = passOn(now);
        // The client sees the characters the adapter has passed on by its last tick.
        const Clock::time_point seen = tick(now, false);
        auto wait = flush(seen, error);
        if (!error.empty()) return false;
        if (wait) wait = tick(seen + *wait, true) - now;
        if (untilIncoming && (!wait || *untilIncoming < *wait)) wait = untilIncoming;
        for (std::size_t module = 0; module < modules_.size() && queue_.empty(); ++module)
            if (!(modules_[module]->module().settings() == listening_[module])) settingsChanged(module);
        pollfd fds[2] = {{terminal_.fd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        timespec timeout{};
        if (wait) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*wait).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
            timeout.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        const int ready = ppoll(fds, 2, wait ? &timeout : nullptr, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            error = std::string("poll: ") + std::strerror(errno);
            return false;
        }
        if (fds[1].revents) return true;
        // A hung-up line (a serial device unplugged) reports itself readable as well,
        // and its reads give nothing: the hang-up wins, or the loop would never wait.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            error = lineGone();
            return false;
        }
        if (fds[0].revents & POLLIN) {
            char buffer[512];
            const ssize_t count = ::read(terminal_.fd(), buffer, sizeof buffer);
            if (count > 0) {
                arrived(std::string(buffer, static_cast<std::size_t>(count)), Clock::now());
            } else if (count == 0 || isDisconnection(errno)) {
                error = lineGone();
                return false;
            } else if (errno != EINTR && errno != EAGAIN) {
                error = std::string("read: ") + std::strerror(errno);
                return false;
            }
        }
    }
}

}  // namespace vantor::sim
