#pragma once
// The line settings the device link opens its line with, as the program's network
// settings element gives them: what "Port", "bPS", "PrtY", "LEn", "Sbit", "Addr" and
// "A.Len" hold, and the adapter mode asked for.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

// Parity codes of the serial port.
inline constexpr std::uint32_t kParityCodeEven = 1;
inline constexpr std::uint32_t kParityCodeNone = 3;
inline constexpr std::uint32_t kParityCodeOdd = 4;
// The parity codes of the choices of "PrtY", in choice order: none, even, odd.
inline constexpr std::array<std::uint32_t, 3> kParityCodes = {kParityCodeNone, kParityCodeEven, kParityCodeOdd};

// How the RS-485 adapter switches the line direction: by itself (Auto), or, for "ZK-7",
// by the program raising RTS while it sends.
enum AdapterMode : std::uint32_t {
    kAdapterZk7 = 0,
    kAdapterAuto = 1,
};

inline constexpr std::uint32_t kDefaultNetTimeoutMs = 300;
inline constexpr std::uint32_t kMaxNetTimeoutMs = 10000;

struct LineSettings {
    // A device path ("COMn" already resolved) or a network port name (tcp://HOST:PORT,
    // rfc2217://HOST:PORT).
    std::string portPath = "/dev/ttyS0";
    std::uint32_t baudRate = 9600;
    std::uint32_t parityCode = kParityCodeNone;
    std::uint32_t dataBits = 8;
    std::uint32_t stopBits = 1;
    int address = 16;
    int addressLength = 8;  // 11, or anything else for 8-bit addressing
    // None: the port keeps the mode it has, which is the one the last connection check found.
    std::optional<AdapterMode> adapterMode;
    // Added to every wait for a reply on a network line: the round trip through the server.
    std::uint32_t netTimeoutMs = kDefaultNetTimeoutMs;
    bool operator==(const LineSettings&) const = default;
};

class ObjectWithParameters;

// "8N1": data bits, parity, stop bits.
std::string FrameFormatText(const LineSettings& line);

// `line` with the settings `element` holds in "bPS", "LEn", "PrtY", "Sbit", "A.Len" and
// "Addr": the program's own network settings, or a module's network parameters (what
// the module answers at once it applied them). A setting without a value stays.
LineSettings LineSettingsFrom(const ObjectWithParameters& element, LineSettings line);

}  // namespace vantor
