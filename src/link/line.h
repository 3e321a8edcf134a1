#pragma once
// The line a session's frames travel on: the serial port of a real link, or a virtual
// module in the same process. Nothing above this interface knows which one it has; a
// new kind of line is one more implementation (see ARCHITECTURE.md). A line that wraps
// another passes every call on, the modes and time-outs too.
//
// Open and Close run under the session's link lock, Transact and Listen under its frame
// lock. Dialogs exchange under the frame lock alone, so an implementation that closes
// what a transaction uses keeps a lock of its own.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "elements/line_settings.h"
#include "link/line_transport.h"

namespace vantor {

// The five line time-outs of an open line, in milliseconds. Calibration dialogs read
// them, apply changed ones for one exchange and restore them; the wait for a reply is
// always the response time-out the line computed at Open.
struct LineTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
    bool operator==(const LineTimeouts&) const = default;
};

// A reply keeps at most this many characters.
inline constexpr std::size_t kReplyCapacity = 31;

class Line : public LineTransport {
public:
    // Opens with the line part of `settings`: path, speed, character format, and the
    // adapter mode when one is given (otherwise the line keeps the one it has).
    // 0 success; -1 cannot open (or already open); -2 state unreadable, or parity, stop
    // bits or speed refused; -3 data bits outside 5..8. On -2 and -3 the line stays
    // open, as the caller closes before opening again.
    int Open(const LineSettings& settings) {
        if (settings.adapterMode) setAdapterMode(*settings.adapterMode);
        return open(settings);
    }
    // Opens anew with `settings`: what Close and Open do one after the other, but a line
    // that can take new settings without letting go of its connection keeps it (a
    // serial device server lets one client at a time in, and may not have seen the
    // last one go yet).
    int Reopen(const LineSettings& settings) {
        if (settings.adapterMode) setAdapterMode(*settings.adapterMode);
        return reopen(settings);
    }
    // 0; -2 when not open (a transaction that found the line gone has closed it
    // already); -1 when the line could not be purged (it is closed all the same).
    virtual int Close() = 0;
    // Open, and its state can be read.
    virtual bool Usable() const = 0;
    // Why the last Open failed or the line went, in the system's words (a network
    // line names its host and port); empty when the line has nothing to add.
    virtual std::string failureReason() const { return {}; }

    // How the RS-485 direction is switched, read at every Transact: the connection check
    // switches it while other threads may exchange.
    virtual AdapterMode adapterMode() const { return adapterMode_; }
    virtual void setAdapterMode(AdapterMode mode) { adapterMode_ = mode; }
    // Set while the link speaks a protocol without an end character (Modbus RTU): the
    // reply is whatever has arrived when its first character is seen.
    virtual void setReplyEndsAtFirstCharacter(bool ends) { replyEndsAtFirstCharacter_ = ends; }
    virtual bool replyEndsAtFirstCharacter() const { return replyEndsAtFirstCharacter_; }

    // The time-outs of the open line, and changed ones applied (false when not open).
    // A line without such settings keeps what it is given.
    virtual LineTimeouts timeouts() const { return timeouts_; }
    virtual bool applyTimeouts(const LineTimeouts& timeouts) {
        if (!Usable()) return false;
        timeouts_ = timeouts;
        return true;
    }

protected:
    // What Open and Reopen do beyond taking the adapter mode.
    virtual int open(const LineSettings& settings) = 0;
    virtual int reopen(const LineSettings& settings) {
        Close();
        return open(settings);
    }

private:
    std::atomic<AdapterMode> adapterMode_{kAdapterAuto};
    std::atomic<bool> replyEndsAtFirstCharacter_{false};
    LineTimeouts timeouts_;  // under the frame lock
};

}  // namespace vantor
