#pragma once
// The operating system's serial port, as the device link needs it: raw 8-bit line with
// a chosen format, waits that a stop event ends at once, RTS control, the kernel's
// RS-485 direction control where the driver has it, and line errors (break, framing,
// parity, overrun) reported beside the received bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port_channel.h"
#include "platform/serial_adapter.h"

namespace vantor {

// Whether an error number of a read, write or control call says the line is gone.
bool isDisconnection(int errorNumber);

// Turns input read with line-error marks back into data: 0xFF 0xFF is a 0xFF data
// byte, 0xFF 0x00 c marks a character received with a break, framing or parity error.
// Marks split across reads are completed by the next feed.
class LineMarkDecoder {
public:
    // Appends the data bytes of `raw` to `data`; true when a line error was marked.
    bool feed(std::string_view raw, std::string& data);
    void reset() { pending_ = 0; }

private:
    int pending_ = 0;  // bytes of a mark seen so far
};

class SerialPort : public PortChannel {
public:
    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device at once; the stop event has nothing to end.
    bool open(const std::string& devicePath, const StopEvent& stop) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool stateReadable() const override;
    bool applyFormat(const LineFormat& format) override;
    bool setRts(bool on) override;
    bool setKernelRs485(bool on) override;
    bool purge(bool input, bool output) override;
    void drain() override;
    WaitResult write(std::string_view bytes, Clock::time_point deadline, const StopEvent& stop) override;
    WaitResult waitReadable(Clock::time_point deadline, const StopEvent& stop) override;
    // At most kReadLimit bytes.
    WaitResult readQueued(std::string& data, bool& lineError) override;
    static constexpr std::size_t kReadLimit = 4096;

private:
    WaitResult waitFor(short events, Clock::time_point deadline, const StopEvent& stop);
    std::uint64_t lineErrorCount() const;
    // A USB chip holds received bytes up to its latency timer before the host sees
    // them: while the port is open the driver is asked for low latency and the timer
    // is set to 1 ms where that is allowed; close puts both back. Where the driver has
    // neither (a pseudo-terminal), nothing happens.
    void lowerLatency(const std::string& devicePath);
    void restoreLatency();

    int fd_ = -1;
    bool rs485Available_ = false;
    bool rs485Changed_ = false;     // the driver's setting differs from the one found at open
    std::uint32_t rs485Found_ = 0;  // the driver's RS-485 flags at open
    bool countsErrors_ = false;     // the driver keeps line error counters
    std::uint64_t errorsAtPurge_ = 0;
    LineMarkDecoder marks_;
    bool lowLatencySet_ = false;  // the driver's low-latency flag was set at open
    std::optional<LatencyTimer> latencyTimer_;
};

// The device path of a port name: "COMn" is /dev/ttyS(n-1), anything else is a path.
std::string serialDevicePath(const std::string& portName);

// The system's serial ports as device paths joined by ':' (empty when there are none).
std::string ListSerialPorts();

}  // namespace vantor
