#pragma once
// What the system knows about the adapter behind a serial port, from sysfs and the
// driver: its driver, a USB chip's vendor, product and serial number, whether the
// driver offers RS-485 mode, and a USB chip's latency timer (received bytes wait in
// the chip up to this long before the host sees them: 16 ms by default on the most
// common chips, which makes every exchange of a read several times slower than the
// line). Tests give another sysfs root.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

inline constexpr const char* kSystemSysfs = "/sys";

// The latency timer of the USB serial chip behind a device path.
class LatencyTimer {
public:
    explicit LatencyTimer(const std::string& devicePath, const std::string& sysfs = kSystemSysfs);

    // In ms; none when the port has no such timer.
    std::optional<int> value() const;
    // Whether this program may set it.
    bool writable() const;
    // Sets it to 1 ms and remembers the value it had; false when it has none, is at
    // 1 ms already or cannot be set.
    bool lower();
    // Puts back the value `lower` found.
    void restore();

private:
    std::string file_;  // empty: the port has no latency timer
    std::optional<int> lowered_;
};

struct SerialAdapter {
    std::string path;         // "/dev/ttyUSB0"
    std::string description;  // the name the adapter gives itself
    std::string driver;       // "ftdi_sio"; empty when unknown
    std::optional<std::uint16_t> usbVendor, usbProduct;
    std::string serialNumber;
    std::optional<bool> rs485;  // whether the driver offers RS-485 mode; none: not asked (port busy)
    std::optional<int> latencyMs;
    bool latencyWritable = false;

    // "driver ftdi_sio, USB 0403:6001, serial A1B2, RS-485 mode no, latency timer 16 ms
    // (cannot be set: no write access)": what is known, in that order.
    std::string details() const;
};

// The serial ports present with what sysfs tells of them (not the RS-485 mode), sorted
// by path.
std::vector<SerialAdapter> ListSerialAdapters();

// The facts of `adapter.path` that sysfs gives: the driver and the latency timer.
void ReadAdapterFacts(SerialAdapter& adapter, const std::string& sysfs = kSystemSysfs);
// Whether the driver of the port offers RS-485 mode; none when the port cannot be
// opened to ask (in use). Opening a port may change its modem lines.
std::optional<bool> OffersRs485(const std::string& path);

}  // namespace vantor
