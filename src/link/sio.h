#pragma once
// The port object of the device link: opens the port the settings name (a serial device
// or a serial device server on the network), derives the line timings from the
// character format, and performs one transmit-then-receive step per Transact. Two
// RS-485 adapter kinds: one that switches the line direction itself (Auto) and "ZK-7",
// whose direction the program switches with RTS. Transact runs under the owner's frame
// lock; Open and Close under the link lock. Dialogs exchange under the frame lock
// alone, so the port keeps a lock of its own as well: Open, Close and Purge wait for a
// running transaction instead of closing its descriptor under it.

#include <memory>
#include <mutex>
#include <string>

#include "link/line.h"
#include "platform/port_channel.h"

namespace vantor {

class Sio : public Line {
public:
    // Every wait of the port watches `stop`, the stop event of the session it serves,
    // which outlives the port.
    explicit Sio(StopEvent& stop) : stop_(stop) {}
    // A port of its own stop event, as a tool that opens one port without a session does.
    Sio() : ownStop_(std::make_unique<StopEvent>()), stop_(*ownStop_) {}

    int Close() override;
    bool Usable() const override;
    // which: 0 receive buffer, 1 transmit buffer, 2 both, others nothing. 0 success,
    // -1 failure, -2 not open.
    int Purge(int which);
    // A TransactStatus. On kTransactDisconnected the port is closed, ready to be opened
    // again once the device is back.
    int Transact(std::string_view request, std::string& reply) override;
    // Until the deadline of the last Transact; no purge, nothing sent.
    int Listen(std::string& reply) override;

    bool isOpen() const;
    StopEvent& stopEvent() { return stop_; }

    std::string failureReason() const override;

    float characterTime() const;            // ms per character
    std::uint16_t responseTimeout() const;  // ms
    LineTimeouts timeouts() const override;
    // False when the port is not open.
    bool applyTimeouts(const LineTimeouts& timeouts) override;

protected:
    // A device path, "COMn" for /dev/ttyS(n-1), or a network port name (tcp://HOST:PORT,
    // rfc2217://HOST:PORT), whose waits for a reply take the settings' network allowance
    // more. See Line for what Open answers; -1 also when this object has a port open
    // already, and for the RTS adapter mode on a network line.
    int open(const LineSettings& settings) override;
    // A network line with the same name keeps its connection and takes the settings.
    int reopen(const LineSettings& settings) override;

private:
    int purge(int which);
    bool isOpenLocked() const;
    int closeLocked();
    // Opens the channel the settings name, then configures it.
    int connect(const LineSettings& settings);
    // Takes the character format, timings and modes of `settings` on the open channel.
    int configure(const LineSettings& settings);
    // The RTS adapter mode asked for on a network line (refusal_ says so).
    bool networkRefuses(const LineSettings& settings);
    int exchange(std::string_view request, std::string& reply);
    int transmit(std::string_view request);
    int receive(bool firstCharacterEnds, std::string& reply);
    // What Transact and Listen share: the call on an open port, which closes it when
    // the line has vanished.
    template <typename Step>
    int onOpenPort(std::string& reply, Step step);

    std::unique_ptr<StopEvent> ownStop_;
    StopEvent& stop_;
    mutable std::mutex portMutex_;       // guards everything below
    std::unique_ptr<PortChannel> port_;  // the kind the last opened name asked for
    std::string portName_;               // that name
    std::string refusal_;                // why the last Open refused the settings
    LineTimeouts timeouts_;
    float characterTime_ = 0;
    std::uint16_t responseTimeout_ = 0;
    PortChannel::Clock::time_point replyDeadline_;  // of the last request sent
    std::string unread_;                            // received after the last reply's end
};

// Busy-waits `ms` milliseconds on the monotonic high-resolution clock: character times
// are far below what a sleep can resolve.
void WaitCharacterTimes(float ms);

}  // namespace vantor
