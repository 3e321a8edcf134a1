#pragma once
// The settings record of the desktop program's command line: what a run was asked to do.

#include <cstdint>
#include <string>

namespace vantor {

// Option bits of the command-line settings record.
enum CommandLineOption : std::uint32_t {
    kOptWrite = 1u << 0,
    kOptNetworkGiven = 1u << 1,
    kOptClose = 1u << 2,
    kOptAply = 1u << 3,
    kOptCalibrate = 1u << 4,
    kOptCommandLineMode = 1u << 5,
    kOptRead = 1u << 6,
};

// Mode bits of the command-line settings record.
enum CommandLineMode : std::uint8_t {
    kModeAutoreadOn = 1u << 0,
    kModeAutoreadOff = 1u << 1,
    kModeTest = 1u << 4,
    kModeSilent = 1u << 5,
};

struct CommandLineSettings {
    std::uint32_t options = 0;
    std::uint8_t geometry = 0;  // bit 0 x, 1 y, 2 w, 3 h given
    std::uint8_t mode = 0;      // bit 0 autoread on, 1 autoread off, 4 test, 5 silent
    std::uint8_t port = 0;
    std::uint32_t baudRate = 0;
    std::uint8_t parity = 0;  // 1 even, 2 odd, 3 none
    std::string address;      // at most 5 characters
    std::uint8_t dataBits = 0;
    std::string stopBits;  // at most 4 characters
    std::uint8_t addressLength = 0;
    std::uint8_t adapterMode = 0;  // 1 auto, 2 off, 3 on
    // A network option whose value the record cannot hold ("port:999999999999",
    // "addr:123456"): the run refuses it rather than use or keep another value.
    std::string refusedNetworkOption;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

}  // namespace vantor
