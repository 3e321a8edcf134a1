/*
 * Opens the module's end of a serial line, a fresh pseudo-terminal or a named device, and sets it
 * raw at the requested speed and character format. apply writes the format through setRawFormat
 * and the speed through setLineSpeed; lineSettingsOf reads a terminal's settings back. On a
 * pseudo-terminal the far end is the one set and read, after openPseudo has checked whether that
 * end keeps parity and data bits.
 */
#include "sim/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vantor::sim {
namespace {

// Adds the text of the current errno, so it must be called right after the failing system call,
// before anything else can change errno.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Any count other than 5, 6 or 7 gives CS8, so 9 or 0 means eight data bits.
tcflag_t dataBitsFlag(int bits) {
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int dataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

}  // namespace

bool setRawFormat(int fd, const LineSettings& settings) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    // Clearing these makes the format come only from the settings, and hardware flow control is
    // turned off.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL makes the line ignore the modem lines, and CREAD lets it receive.
    tio.c_cflag |= dataBitsFlag(settings.dataBits) | CLOCAL | CREAD;
    if (settings.parity != Parity::None) tio.c_cflag |= PARENB;
    if (settings.parity == Parity::Odd) tio.c_cflag |= PARODD;
    if (settings.stopBits == 2) tio.c_cflag |= CSTOPB;
    // A read returns as soon as one byte is there, with no timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

Terminal Terminal::openPseudo(const LineSettings& settings) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) fail("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        close(master);
        fail("grantpt/unlockpt");
    }
    const char* name = ptsname(master);
    if (!name) {
        close(master);
        fail("ptsname");
    }
    std::string path = name;
    const int far = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (far < 0) {
        close(master);
        fail("open " + path);
    }
    Terminal terminal(master, far, path);
    // Writes an unusual format (odd parity, seven data bits) to the far end and reads the settings
    // back; only an exact match counts as the line carrying the character format.
    const LineSettings probe{9600, Parity::Odd, 7, 1};
    terminal.carriesFormat_ = setRawFormat(far, probe) && terminal.currentSettings() == probe;
    // The far end starts raw so that nothing is echoed back before a client sets it up.
    if (!terminal.apply(settings)) fail("termios " + path);
    return terminal;
}

Terminal Terminal::openDevice(const std::string& path, const LineSettings& settings) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("open " + path);
    Terminal terminal(fd, -1, path);
    if (!terminal.apply(settings)) fail("termios " + path);
    return terminal;
}

Terminal::Terminal(Terminal&& other) noexcept : fd_(other.fd_), farFd_(other.farFd_), path_(std::move(other.path_)) {
    other.fd_ = other.farFd_ = -1;
}

Terminal::~Terminal() {
    if (farFd_ >= 0) close(farFd_);
    if (fd_ >= 0) close(fd_);
}

std::optional<LineSettings> Terminal::currentSettings() const { return lineSettingsOf(farFd_ >= 0 ? farFd_ : fd_); }

std::optional<LineSettings> lineSettingsOf(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return std::nullopt;
    LineSettings settings;
    settings.baud = lineSpeed(fd);
    settings.dataBits = dataBitsOf(tio.c_cflag);
    settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    settings.parity = !(tio.c_cflag & PARENB) ? Parity::None : (tio.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
    return settings;
}

bool Terminal::apply(const LineSettings& settings) const {
    const int fd = farFd_ >= 0 ? farFd_ : fd_;
    LineSettings format = settings;
    // Without that support, parity and data bits are forced to none and 8, so only the speed and
    // the stop bits reach the line; on a pseudo-terminal the near end gets the same format, but
    // the speed is set on the far end only.
    if (!carriesFormat_) format.parity = Parity::None, format.dataBits = 8;
    return setRawFormat(fd, format) && setLineSpeed(fd, settings.baud) && (farFd_ < 0 || setRawFormat(fd_, format));
}

}  // namespace vantor::sim
