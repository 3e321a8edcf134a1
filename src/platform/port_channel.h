#pragma once
// What a line's frames travel through, seen from the device link: a local serial port
// or a serial device server on the network. Both open by the port's name, take the
// line's character format, and wait for room and for input in waits that a stop event
// ends at once.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vantor {

// A manual-reset event that every serial wait watches beside the port, so that setting
// it from any thread ends the wait at once. Link threads use it as their stop signal.
class StopEvent {
public:
    StopEvent();
    ~StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;
    // Waits at most `ms` milliseconds; true when the event is set.
    bool waitFor(int ms) const;
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class Parity { None, Even, Odd, Mark, Space };

struct LineFormat {
    std::uint32_t baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;
};

// Disconnected: the line was hung up or has vanished (the far end of a pseudo-terminal
// closed, a USB adapter unplugged). Nothing more comes from the descriptor: close it,
// so that the device can come back under its name, and open the port anew.
enum class WaitResult { Ready, Stopped, TimedOut, Disconnected, Failed };

class PortChannel {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~PortChannel() = default;

    // Opens the port of that name for exclusive use, waiting at most for what the kind
    // of port allows; `stop` ends the wait. False when it cannot be opened
    // (failureReason says why where the system told).
    virtual bool open(const std::string& name, const StopEvent& stop) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool stateReadable() const = 0;
    // The line's character format; false when it is refused.
    virtual bool applyFormat(const LineFormat& format) = 0;

    // False when the port has no modem lines (a pseudo-terminal, a network line);
    // nothing else happens.
    virtual bool setRts(bool on) = 0;
    // On: the driver raises RTS while it sends and drops it after the last character.
    // Off: the driver's own RS-485 setting found at open is given back. False where
    // the driver has no RS-485 mode (or nothing was changed).
    virtual bool setKernelRs485(bool on) = 0;

    virtual bool purge(bool input, bool output) = 0;
    // Before a request: whatever still waits (a late reply, noise) is no answer to it.
    virtual void dropStale() { purge(true, true); }
    // Waits until every written character has left the port.
    virtual void drain() = 0;

    // Writes all bytes, waiting for room until `deadline`; a set stop event wins.
    virtual WaitResult write(std::string_view bytes, Clock::time_point deadline, const StopEvent& stop) = 0;
    // Ready once something can be read. The deadline holds whatever the line reports;
    // a hang-up is Disconnected.
    virtual WaitResult waitReadable(Clock::time_point deadline, const StopEvent& stop) = 0;
    // Reads what is queued now after waitReadable said Ready: Ready with the data
    // (possibly none, when only part of a line-error mark came), Disconnected when the
    // readable line gave nothing at all, Failed on a read failure.
    virtual WaitResult readQueued(std::string& data, bool& lineError) = 0;

    // A network line: its replies take a round trip more, and it has no modem lines.
    virtual bool remote() const { return false; }
    // Why the last open failed or the line went, in the system's words; empty when
    // nothing failed or the system did not say.
    virtual std::string failureReason() const { return {}; }
};

// The kind of channel a port name needs: a network one for "tcp://" and "rfc2217://"
// names, a serial port for anything else.
std::unique_ptr<PortChannel> MakePortChannel(const std::string& portName);

}  // namespace vantor
