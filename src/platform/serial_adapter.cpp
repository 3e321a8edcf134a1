/*
 * Gathers facts about serial adapters. Qt's port list gives the paths and USB identity, sysfs
 * gives the driver and the latency timer, and an ioctl on an opened port tells whether RS-485 mode
 * is offered. LatencyTimer holds the timer file found at construction; lower must come before
 * restore, which writes back only the value lower replaced, and only once. details joins whatever
 * is known into one line.
 */
#include "platform/serial_adapter.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vantor {

namespace {

namespace fs = std::filesystem;

// The port's folder in sysfs: class/tty/NAME/device, NAME the device's own name (a
// link such as /dev/serial/by-id/... followed).
fs::path deviceFolder(const std::string& devicePath, const std::string& sysfs) {
    std::error_code error;
    // weakly_canonical follows a by-id link to the device's own name; on error the last component
    // of the given path is used as it stands.
    const fs::path device = fs::weakly_canonical(devicePath, error);
    return fs::path(sysfs) / "class/tty" / (error ? fs::path(devicePath) : device).filename() / "device";
}

std::string hex4(std::uint16_t value) {
    char text[8];
    // For 0x403 this gives "0403"; four hex digits and the terminator fit in the buffer.
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

}  // namespace

LatencyTimer::LatencyTimer(const std::string& devicePath, const std::string& sysfs) {
    const fs::path file = deviceFolder(devicePath, sysfs) / "latency_timer";
    std::error_code error;
    if (fs::is_regular_file(file, error)) file_ = file.string();
}

std::optional<int> LatencyTimer::value() const {
    if (file_.empty()) return std::nullopt;
    std::ifstream in(file_);
    int ms = 0;
    if (!(in >> ms)) return std::nullopt;
    return ms;
}

bool LatencyTimer::writable() const { return !file_.empty() && ::access(file_.c_str(), W_OK) == 0; }

bool LatencyTimer::lower() {
    const std::optional<int> found = value();
    // Nothing is written or remembered when the timer is absent, unreadable or already at 1 ms, so
    // restore then does nothing.
    if (!found || *found <= 1) return false;
    std::ofstream out(file_);
    if (!(out << 1 << '\n' && out.flush())) return false;
    lowered_ = found;
    return true;
}

void LatencyTimer::restore() {
    if (!lowered_) return;
    // A failed write is not reported, and the remembered value is dropped either way.
    std::ofstream(file_) << *lowered_ << '\n';
    lowered_.reset();
}

std::string SerialAdapter::details() const {
    std::vector<std::string> parts;
    if (!driver.empty()) parts.push_back("driver " + driver);
    if (usbVendor && usbProduct) parts.push_back("USB " + hex4(*usbVendor) + ":" + hex4(*usbProduct));
    if (!serialNumber.empty()) parts.push_back("serial " + serialNumber);
    if (rs485) parts.push_back(std::string("RS-485 mode ") + (*rs485 ? "yes" : "no"));
    if (latencyMs) {
        std::string latency = "latency timer " + std::to_string(*latencyMs) + " ms";
        // The program lowers it to 1 ms while it has the port open, where it may.
        if (*latencyMs > 1 && !latencyWritable) latency += " (cannot be lowered: no write access)";
        parts.push_back(latency);
    }
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

void ReadAdapterFacts(SerialAdapter& adapter, const std::string& sysfs) {
    // A built-in port sits below the serial core's port and controller devices: the
    // driver is that of the first device above them.
    std::error_code error;
    fs::path device = fs::canonical(deviceFolder(adapter.path, sysfs), error);
    // Climbs at most three levels from the device folder. A driver link under serial-base marks a
    // serial core device, so the search goes one level up; the first other driver link names the
    // driver and ends the search. A missing link ends it with the driver unknown.
    for (int depth = 0; !error && depth < 3; ++depth, device = device.parent_path()) {
        const fs::path driver = fs::read_symlink(device / "driver", error);
        if (error || driver.string().find("/serial-base/") == std::string::npos) {
            if (!error) adapter.driver = driver.filename().string();
            break;
        }
    }
    const LatencyTimer latency(adapter.path, sysfs);
    adapter.latencyMs = latency.value();
    adapter.latencyWritable = latency.writable();
}

std::vector<SerialAdapter> ListSerialAdapters() {
    std::vector<SerialAdapter> adapters;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialAdapter adapter;
        adapter.path = info.systemLocation().toStdString();
        adapter.description = info.description().trimmed().toStdString();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            adapter.usbVendor = info.vendorIdentifier();
            adapter.usbProduct = info.productIdentifier();
        }
        adapter.serialNumber = info.serialNumber().toStdString();
        // The RS-485 question is left out here, because it needs the port opened.
        ReadAdapterFacts(adapter);
        adapters.push_back(std::move(adapter));
    }
    std::sort(adapters.begin(), adapters.end(),
              [](const SerialAdapter& a, const SerialAdapter& b) { return a.path < b.path; });
    return adapters;
}

std::optional<bool> OffersRs485(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    serial_rs485 rs485{};
    // Only whether the query succeeds matters; the flags it reads are not looked at.
    const bool offered = ::ioctl(fd, TIOCGRS485, &rs485) == 0;
    ::close(fd);
    return offered;
}

}  // namespace vantor
