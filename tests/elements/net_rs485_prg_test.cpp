/*
 * Tests how the program's network element loads its eight settings from a settings store, saves
 * them as numbers when it is destroyed, and hands them to the link as LineSettings. Each test
 * builds a NetRS485prg over a MemorySettingsStore, or over the per-user settings file under a
 * temporary config home. It calls InitParameters to load, edits the texts with SetParameterText,
 * and lets the destructor write. Baud rate, bits, address and parity are stored as integers. The
 * port is stored either as a number or as a path string, and the tables show how the element maps
 * both to the texts it displays.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "elements/net_rs485_prg.h"
#include "support/temporary_config_home.h"

namespace vantor {
namespace {

using test::TemporaryConfigHome;

// The settings as the element shows them, in its own order.
std::vector<std::string> valueTexts(const NetRS485prg& program) {
    std::vector<std::string> texts;
    // The texts follow the order of parameters(), so index 2 is PrtY and index 6 is Port in the
    // tests below.
    for (const auto& p : program.parameters()) texts.push_back(p->valueText);
    return texts;
}

std::vector<std::string> loadedFrom(std::shared_ptr<SettingsStore> settings) {
    NetRS485prg program(std::move(settings));
    program.InitParameters();
    return valueTexts(program);
}

using Texts = std::vector<std::string>;

// An empty store gives the factory values and the first serial device.
TEST(NetRS485prgLoad, AFirstStartGivesTheFactorySettingsOnTheFirstSerialPort) {
    //                                             bPS     LEn   PrtY    Sbit  A.Len  Addr  Port  N.tmo
    EXPECT_EQ(loadedFrom(std::make_shared<MemorySettingsStore>()),
              (Texts{"9600", "8", "none", "1", "8", "16", "/dev/ttyS0", "300"}));
}

TEST(NetRS485prgLoad, StoredValuesBecomeTheTextsUnchanged) {
    auto settings = std::make_shared<MemorySettingsStore>();
    settings->writeInteger("address", 300);
    settings->writeInteger("address_length", 11);
    settings->writeInteger("baud_rate", 115200);
    settings->writeInteger("byte_size", 7);
    settings->writeInteger("stop_bits", 2);
    // Parity is stored as a code: 4 loads as "odd", 1 as "even" and 3 as "none", as the table
    // below also shows.
    settings->writeInteger("parity_scheme", 4);
    // Port number 12 loads as /dev/ttyS11, because the stored number counts from 1 while the
    // device name counts from 0.
    settings->writeInteger("port_number", 12);
    NetRS485prg program(settings);
    program.InitParameters();
    // N.tmo keeps its 300 because no allowance was stored.
    EXPECT_EQ(valueTexts(program), (Texts{"115200", "7", "odd", "2", "11", "300", "/dev/ttyS11", "300"}));
    EXPECT_EQ(program.HasChanges(), 0);
}

TEST(NetRS485prgLoad, ParityCodesAndPortValues) {
    struct Case {
        std::optional<std::uint32_t> parity;
        std::optional<std::uint32_t> portNumber;
        std::optional<std::string> portPath;
        const char* parityText;
        const char* portText;
    };
    // Parity codes 0 and 2 match no choice and show as "<invalid value>". Port number n becomes
    // /dev/ttyS(n-1), e.g. 3 becomes /dev/ttyS2.
    const Case cases[] = {
        {1, 1, std::nullopt, "even", "/dev/ttyS0"},
        {3, 3, std::nullopt, "none", "/dev/ttyS2"},
        {4, std::nullopt, "/dev/ttyUSB0", "odd", "/dev/ttyUSB0"},
        // The path wins over the number; an empty path counts as none.
        {2, 5, "/dev/ttyACM1", "<invalid value>", "/dev/ttyACM1"},
        {0, 5, "", "<invalid value>", "/dev/ttyS4"},
        // A number that names no COM port is shown as stored.
        {3, 0, std::nullopt, "none", "COM0"},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<MemorySettingsStore>();
        // Only the keys a case sets are written, so an absent optional exercises the default for
        // that key.
        if (c.parity) settings->writeInteger("parity_scheme", *c.parity);
        if (c.portNumber) settings->writeInteger("port_number", *c.portNumber);
        if (c.portPath) settings->writeString("port_path", *c.portPath);
        const Texts texts = loadedFrom(settings);
        EXPECT_EQ(texts[2], c.parityText) << c.portText;
        EXPECT_EQ(texts[6], c.portText);
    }
}

// A store is shared with the element, so it can be read after the scope below ends and the
// destructor has written.
TEST(NetRS485prgSave, DestructionWritesTheSettingsAsNumbers) {
    auto settings = std::make_shared<MemorySettingsStore>();
    {
        NetRS485prg program(settings);
        program.InitParameters();
        program.SetParameterText("Addr", "200");
        program.SetParameterText("A.Len", "11");
        program.SetParameterText("bPS", "57600");
        program.SetParameterText("LEn", "7");
        program.SetParameterText("Sbit", "2");
        program.SetParameterText("PrtY", "even");
        program.SetParameterText("Port", "COM12");
    }
    EXPECT_EQ(settings->readInteger("address"), 200u);
    EXPECT_EQ(settings->readInteger("address_length"), 11u);
    EXPECT_EQ(settings->readInteger("baud_rate"), 57600u);
    EXPECT_EQ(settings->readInteger("byte_size"), 7u);
    EXPECT_EQ(settings->readInteger("stop_bits"), 2u);
    // Saving maps the texts back to numbers: "even" becomes code 1. "COM12" becomes port number
    // 12, the number in the COM name, whereas /dev/ttyS4 becomes 5 in the settings-file test.
    EXPECT_EQ(settings->readInteger("parity_scheme"), 1u);
    EXPECT_EQ(settings->readInteger("port_number"), 12u);
}

TEST(NetRS485prgSave, AnElementNeverFilledLeavesTheSettingsAlone) {
    auto settings = std::make_shared<MemorySettingsStore>();
    // The element below is never filled, so its destructor writes nothing: 42 survives and no
    // baud_rate key appears.
    settings->writeInteger("address", 42);
    { NetRS485prg program(settings); }
    EXPECT_EQ(settings->readInteger("address"), 42u);
    EXPECT_FALSE(settings->contains("baud_rate"));
}

TEST(NetRS485prgSave, ParityAndPortTexts) {
    struct Case {
        const char* parityText;
        const char* portText;
        std::optional<std::uint32_t> parity;  // as stored afterwards
        std::optional<std::uint32_t> portNumber;
        std::optional<std::string> portPath;
    };
    // Before each save the store holds parity 4, port number 7 and port path "/dev/old".
    const Case cases[] = {
        {"none", "/dev/ttyS11", 3, 12, std::nullopt},  // a numbered port drops the stale path
        {"even", "COM3", 1, 3, std::nullopt},
        {"odd", "/dev/ttyUSB0", 4, 7, "/dev/ttyUSB0"},  // a path leaves the number as it was
        {"Even", "COM", 4, 7, "COM"},                   // parity compared exactly: nothing written
        {"<invalid value>", "", 4, 7, "/dev/old"},      // an empty port saves nothing
        {"none", "/dev/ttyS01", 3, 7, "/dev/ttyS01"},   // not the name the system gives ttyS1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portText);
        auto settings = std::make_shared<MemorySettingsStore>();
        {
            NetRS485prg program(settings);
            program.InitParameters();
            // These values are written after InitParameters, so the save meets them rather than
            // the values the element loaded. Whatever differs from 4, 7 and "/dev/old" afterwards
            // was changed by the save itself.
            settings->writeInteger("parity_scheme", 4);
            settings->writeInteger("port_number", 7);
            settings->writeString("port_path", "/dev/old");
            program.SetParameterText("PrtY", c.parityText);
            program.SetParameterText("Port", c.portText);
        }
        // The reads return optionals, so a key the save removed compares equal to std::nullopt.
        EXPECT_EQ(settings->readInteger("parity_scheme"), c.parity);
        EXPECT_EQ(settings->readInteger("port_number"), c.portNumber);
        EXPECT_EQ(settings->readString("port_path"), c.portPath);
    }
}

TEST(NetRS485prgSave, ATextThatIsNoNumberIsSavedAsZero) {
    auto settings = std::make_shared<MemorySettingsStore>();
    {
        NetRS485prg program(settings);
        program.InitParameters();
        program.SetParameterText("Addr", "abc");
    }
    // "abc" holds no number, and the key is set to 0 rather than left as it was.
    EXPECT_EQ(settings->readInteger("address"), 0u);
}

TEST(NetRS485prgSettingsFile, WhatOneRunSavesTheNextLoads) {
    TemporaryConfigHome home;
    {
        // Built without a store, the element uses the per-user settings file, here under the
        // temporary config home.
        NetRS485prg program;
        program.InitParameters();
        program.SetParameterText("Addr", "17");
        program.SetParameterText("PrtY", "odd");
        program.SetParameterText("Port", "/dev/ttyUSB3");
        program.SetParameterText("N.tmo", "450");
    }
    // The first save creates the settings file under the config home.
    EXPECT_TRUE(std::filesystem::is_regular_file(home.path() + "/LUMEKO/Vantor.ini"));
    {
        NetRS485prg program;
        program.InitParameters();
        EXPECT_EQ(valueTexts(program), (Texts{"9600", "8", "odd", "1", "8", "17", "/dev/ttyUSB3", "450"}));
        // This save moves to a ttyS device. It is stored as number 5 (ttyS4 plus one) and loads as
        // the same text.
        program.SetParameterText("Port", "/dev/ttyS4");
    }
    NetRS485prg program;
    program.InitParameters();
    EXPECT_EQ(program.GetParameterText("Port"), "/dev/ttyS4");
    EXPECT_EQ(OpenSettings(SettingsScope::PerUser)->readInteger("port_number"), 5u);
}

TEST(NetRS485prgLine, TheLinkGetsNumbersParityCodeAndDevicePath) {
    NetRS485prg program(std::make_shared<MemorySettingsStore>());
    program.InitParameters();
    EXPECT_EQ(program.lineSettings(), LineSettings{});

    program.SetParameterText("Port", "COM3");
    program.SetParameterText("bPS", "19200");
    program.SetParameterText("LEn", "7");
    program.SetParameterText("Sbit", "2");
    program.SetParameterText("Addr", "1000");
    program.SetParameterText("A.Len", "11");
    // The adapter mode is not a displayed setting. It is set directly and comes back as the last
    // field of the line settings.
    program.setAdapterMode(kAdapterZk7);
    // Here parity texts match regardless of case ("ODD" gives 4), unlike the save, and an unknown
    // text gives 3, the code of "none".
    const struct {
        const char* parityText;
        std::uint32_t code;
    } parities[] = {{"none", 3}, {"even", 1}, {"ODD", 4}, {"<invalid value>", 3}};
    for (const auto& parity : parities) {
        program.SetParameterText("PrtY", parity.parityText);
        // COM3 reaches the link as its device path, /dev/ttyS2.
        EXPECT_EQ(program.lineSettings(), (LineSettings{"/dev/ttyS2", 19200, parity.code, 7, 2, 1000, 11, kAdapterZk7}))
            << parity.parityText;
    }
}

// A serial device server's name is kept as typed, joins the few remembered last (newest
// first, once each), and the network allowance reaches the line settings within its
// limit.
TEST(NetRS485prgSettingsFile, NetworkPortsAreRememberedAndTheAllowanceIsKept) {
    auto settings = std::make_shared<MemorySettingsStore>();
    // Six distinct network names are used, one of them twice, plus one device path. The list keeps
    // five, newest first, so the repeated name sits after c, and b, the oldest, falls out.
    const char* const used[] = {"rfc2217://a:1", "tcp://b:2", "rfc2217://a:1", "/dev/ttyUSB0",
                                "tcp://c:3",     "tcp://d:4", "tcp://e:5",     "tcp://f:6"};
    for (const char* port : used) {
        NetRS485prg program(settings);
        program.InitParameters();
        program.SetParameterText("Port", port);
        // 20000 is above the limit, and the line settings below show it clamped to
        // kMaxNetTimeoutMs.
        program.SetParameterText("N.tmo", "20000");
    }
    NetRS485prg program(settings);
    program.InitParameters();
    EXPECT_EQ(program.recentNetworkPorts(),
              (Texts{"tcp://f:6", "tcp://e:5", "tcp://d:4", "tcp://c:3", "rfc2217://a:1"}));
    const LineSettings line = program.lineSettings();
    EXPECT_EQ(line.portPath, "tcp://f:6");
    EXPECT_EQ(line.netTimeoutMs, kMaxNetTimeoutMs);
}

}  // namespace
}  // namespace vantor
