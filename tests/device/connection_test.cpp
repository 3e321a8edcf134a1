/*
 * Tests how a device finds and identifies its module over a simulated line that is built from the
 * shipped description of one catalogue model. Each Bench connects a session, a link, a recording
 * line and a UI stub. lineSummary folds the recorded requests into runs, so a test can assert the
 * exact order of identification requests, foreign-protocol wake-ups and adapter-mode switches. The
 * cases cover a silent line, a port that will not open, a module heard only with RTS driven, an
 * unknown name, modules asleep in a foreign protocol, the firmware report and a model chosen by
 * hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "description/catalogue.h"
#include "device/device.h"
#include "device/model_match.h"
#include "sim/builtin_parameters.h"
#include "support/module_bench.h"
#include "text/texts.h"

namespace vantor {
namespace {

using test::ModuleBench;
using ::testing::ElementsAre;

// Catalogue indices of the models these tests simulate; the identification test below checks that
// the name KQ-07 gives kKq07.
constexpr int kKq07 = 6, kKq15 = 13, kKq16 = 14;

// What went on the line, one entry per run of equal requests: "dev/auto x2" is the
// request for "dev" sent twice (a time-out and its resend) in adapter mode Auto.
std::vector<std::string> lineSummary(const test::RecordingLine& recorder) {
    std::vector<std::string> summary;
    std::string last;
    int count = 0;
    const auto flush = [&] {
        if (count) summary.push_back(last + " x" + std::to_string(count));
    };
    for (const auto& sent : recorder.sent) {
        std::string kind;
        ReceivedFrame frame;
        // A frame that parses as native is named by its hash. Otherwise its first byte tells the
        // foreign protocol: ':' for Modbus ASCII, '%' for DCON, anything else is counted as RTU.
        if (ParseFrame(sent.frame, frame) == FrameCheck::Ok)
            kind = frame.hash == hash_name("dev")    ? "dev"
                   : frame.hash == hash_name("ver")  ? "ver"
                   : frame.hash == hash_name("tdev") ? "tdev"
                                                     : "native " + std::to_string(frame.hash);
        else if (sent.frame.front() == ':')
            kind = "ascii";
        else if (sent.frame.front() == '%')
            kind = "dcon";
        else
            kind = "rtu";
        // The adapter mode is part of the kind, so the same request sent in Auto and then in Zk7
        // makes two separate runs.
        kind += sent.adapterMode == kAdapterAuto ? "/auto" : "/zk7";
        // A run ends when the kind changes. For example dev/auto, dev/auto, ver/auto becomes
        // "dev/auto x2", "ver/auto x1".
        if (kind != last) {
            flush();
            last = kind;
            count = 0;
        }
        ++count;
    }
    // Closes the last run. With nothing recorded, count stays 0 and the summary is empty.
    flush();
    return summary;
}

std::vector<std::string> tail(std::vector<std::string> all, std::size_t n) {
    // n is clamped to the size, so asking for more entries than there are returns all of them.
    return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
}

// A bench of the shipped description of `model`.
struct Bench : ModuleBench {
    // asleep is the foreign protocol the simulated module listens in before it is woken. With none
    // given, the module answers in native mode from the start.
    explicit Bench(int model, std::optional<ProtocolMode> asleep = std::nullopt, const std::string& firmware = "1.0")
        : ModuleBench(model, test::shippedTable(model, firmware), asleep, firmware) {}
};

// ---- CheckConnection ------------------------------------------------------------------

TEST(CheckConnection, NoModuleTriesEveryProtocolInBothAdapterModes) {
    Bench bench(kKq16);
    test::DeadLine dead;
    test::RecordingLine recorder(dead);
    bench.session.attachLine(&recorder);
    // Set to a foreign mode beforehand, so the test can show that the check puts the link back in
    // native mode even when nothing answered.
    bench.link.frames().setProtocolMode(ProtocolMode::ModbusAscii);
    bool portFailed = false;
    EXPECT_FALSE(bench.device.CheckConnection(portFailed));
    // The port itself opened, so a silent module does not count as a port failure.
    EXPECT_FALSE(portFailed);
    EXPECT_EQ(bench.link.frames().protocolMode(), ProtocolMode::Native);
    // Four identifications ("dev" then "ver"), two native-mode requests in each
    // foreign protocol; every request is sent again after its time-out.
    EXPECT_THAT(lineSummary(recorder),
                ElementsAre("dev/auto x2", "ver/auto x2", "dev/zk7 x2", "ver/zk7 x2", "rtu/auto x2", "rtu/zk7 x2",
                            "ascii/auto x2", "ascii/zk7 x2", "dcon/auto x2", "dcon/zk7 x2", "dev/auto x2",
                            "ver/auto x2", "dev/zk7 x2", "ver/zk7 x2"));
    EXPECT_EQ(bench.session.outcome().resultFlags(), 1u << kResultNoAnswer);
    EXPECT_EQ(bench.session.model(), -1);
}

TEST(CheckConnection, PortThatCannotBeOpened) {
    Bench bench(kKq16);
    // A failing open sets portFailed, sends nothing and shows exactly one error message box.
    bench.line.openResult = -1;
    bool portFailed = false;
    EXPECT_FALSE(bench.device.CheckConnection(portFailed));
    EXPECT_TRUE(portFailed);
    EXPECT_TRUE(bench.recorder.sent.empty());
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].caption, "Serial port opening error");
}

TEST(CheckConnection, FindsACatalogueModule) {
    Bench bench(kKq16);
    // Only the cancelled flag survives a successful check. The transmission and not-recognised
    // flags set here are cleared.
    bench.session.outcome().replaceResultFlags((1u << kResultTransmission) | (1u << kResultNotRecognised) |
                                               (1u << kResultCancelled));
    bool portFailed = false;
    EXPECT_TRUE(bench.device.CheckConnection(portFailed));
    EXPECT_EQ(bench.session.model(), kKq16);
    EXPECT_EQ(bench.session.outcome().resultFlags(), 1u << kResultCancelled);
    // One dev, tdev and ver each, all in Auto, with no resends, because the module answers the
    // first time.
    EXPECT_THAT(lineSummary(bench.recorder), ElementsAre("dev/auto x1", "tdev/auto x1", "ver/auto x1"));
}

TEST(CheckConnection, ModuleBehindAnAdapterDrivenByRts) {
    Bench bench(kKq16);
    // The module answers only with RTS driven. Both Auto requests time out and are resent; then
    // Zk7 succeeds and the line stays in that mode.
    bench.line.adapterNeeded = kAdapterZk7;
    bool portFailed = false;
    EXPECT_TRUE(bench.device.CheckConnection(portFailed));
    EXPECT_EQ(bench.session.line().adapterMode(), kAdapterZk7);
    EXPECT_THAT(lineSummary(bench.recorder),
                ElementsAre("dev/auto x2", "ver/auto x2", "dev/zk7 x1", "tdev/zk7 x1", "ver/zk7 x1"));
}

TEST(CheckConnection, UnknownModuleKeepsTheAdapterMode) {
    Bench bench(kKq16);
    // The module answers with a name that is in no catalogue entry.
    bench.module.parameters().find("dev")->value = sim::reversedText("xq-99");
    bool portFailed = false;
    EXPECT_FALSE(bench.device.CheckConnection(portFailed));
    EXPECT_EQ(bench.session.outcome().resultFlags(), 1u << kResultNotRecognised);
    EXPECT_EQ(bench.session.outcome().exitCode(), 206);
    EXPECT_EQ(bench.session.model(), -1);
    // Each round asks twice in Auto: the module answered, the mode was right.
    const auto summary = lineSummary(bench.recorder);
    // Only one of each in Auto: the module answered, so the adapter mode is not switched before
    // the next round starts with dev again.
    EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + 2),
              (std::vector<std::string>{"dev/auto x1", "ver/auto x1"}));
    EXPECT_EQ(summary[2], "dev/auto x1");
    EXPECT_EQ(bench.link.frames().protocolMode(), ProtocolMode::Native);
}

TEST(CheckConnection, WakesAModuleAsleepInEachForeignProtocol) {
    const struct {
        ProtocolMode mode;
        std::optional<AdapterMode> adapter;
        std::vector<std::string> lastSteps;  // the acknowledged request and what follows
    } cases[] = {
        {ProtocolMode::ModbusRtu, std::nullopt, {"rtu/auto x1", "dev/auto x1"}},
        {ProtocolMode::ModbusAscii, std::nullopt, {"ascii/auto x1", "dev/auto x1"}},
        {ProtocolMode::Dcon, std::nullopt, {"dcon/auto x1", "dev/auto x1"}},
        // Heard only with RTS driven: the identification stays in that mode.
        {ProtocolMode::Dcon, kAdapterZk7, {"dcon/auto x2", "dcon/zk7 x1", "dev/zk7 x1"}},
    };
    for (const auto& c : cases) {
        // The bench starts the module asleep in c.mode. The check has to wake it and then identify
        // it in native mode.
        Bench bench(kKq15, c.mode);
        bench.line.adapterNeeded = c.adapter;
        bool portFailed = false;
        EXPECT_TRUE(bench.device.CheckConnection(portFailed)) << int(c.mode);
        EXPECT_EQ(bench.session.model(), kKq15) << int(c.mode);
        EXPECT_EQ(bench.link.frames().protocolMode(), ProtocolMode::Native);
        EXPECT_EQ(bench.session.outcome().resultFlags() & (1u << kResultNoAnswer), 0u) << int(c.mode);
        auto summary = lineSummary(bench.recorder);
        // After "dev": "tdev" and "ver".
        ASSERT_GE(summary.size(), c.lastSteps.size() + 2);
        // Drops the tdev and ver entries that follow the identifying dev. For the Dcon/Zk7 case
        // the tail is then two timed-out Auto DCON requests, the acknowledged Zk7 one and dev in
        // Zk7.
        summary.resize(summary.size() - 2);
        EXPECT_EQ(tail(summary, c.lastSteps.size()), c.lastSteps) << int(c.mode);
    }
}

TEST(CheckConnection, ModelWithoutFactoryNetworkValuesAnswersAtTheFactorySettings) {
    Bench bench(kKq07);  // its description gives no network init values
    bool portFailed = false;
    EXPECT_TRUE(bench.device.CheckConnection(portFailed));
    EXPECT_EQ(bench.session.model(), kKq07);
}

// ---- IdentifyDevice -------------------------------------------------------------------

TEST(IdentifyDevice, ReportsTheModuleAndItsFirmware) {
    // The firmware text gives major 2 and minor 15, and true asks for the result to be shown in an
    // information box.
    Bench bench(kKq16, std::nullopt, "2.15 b");  // a reply carries 8 bytes at most
    EXPECT_EQ(bench.device.IdentifyDevice(true), kIdentifyAnswered | kIdentifyRecognised);
    EXPECT_EQ(bench.session.model(), kKq16);  // "tdev" 1: the four-channel variant
    EXPECT_EQ(bench.device.firmware.major, 2);
    EXPECT_EQ(bench.device.firmware.minor, 15);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, "Device  kq-15\nFirmware  2.15 b\n");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Information);

    Bench oneChannel(kKq15);
    // With false, a successful identification shows no message.
    EXPECT_EQ(oneChannel.device.IdentifyDevice(false), 3);
    EXPECT_EQ(oneChannel.session.model(), kKq15);
    EXPECT_TRUE(oneChannel.ui.messages.empty());
}

TEST(IdentifyDevice, NoAnswer) {
    Bench bench(kKq16);
    // IdentifyDevice does not switch the adapter mode. Both dev and ver time out, it returns 0,
    // one error box lists both failures, and the firmware major stays -1.
    bench.line.adapterNeeded = kAdapterZk7;
    EXPECT_EQ(bench.device.IdentifyDevice(true), 0);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text,
              "Parameter error 'dev': \nTime-out error\nParameter error 'ver':\nTime-out error\n");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(bench.device.firmware.major, -1);
}

TEST(IdentifyDevice, ModelChosenByHandIsKept) {
    Bench bench(kKq16);
    // With the catalogue fixed, the chosen model 0 is kept even though the module reports kq-16,
    // and an error box reports the mismatch.
    bench.device.catalogueFixed = true;
    bench.session.setModel(0);
    EXPECT_EQ(bench.device.IdentifyDevice(false), 3);
    EXPECT_EQ(bench.session.model(), 0);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text, "Found device:" + modelDisplayName(kKq16) +
                                             "\r\nChoosed to work:" + modelDisplayName(0) +
                                             "\r\nFound and choosed devices don't match.\r\n\r\nRestart program.");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Error);

    // The chosen one found: nothing to say.
    bench.ui.messages.clear();
    // Once the chosen model matches the one found, nothing is shown.
    bench.session.setModel(kKq16);
    EXPECT_EQ(bench.device.IdentifyDevice(false), 3);
    EXPECT_TRUE(bench.ui.messages.empty());
}

TEST(IdentifyDevice, NameIsMatchedIgnoringCase) {
    Bench bench(kKq16);
    // The module reports its name in upper case, and it still maps to the entry whose
    // identification is written in lower case.
    bench.module.parameters().find("dev")->value = sim::reversedText("KQ-07");
    EXPECT_EQ(bench.device.IdentifyDevice(false), 3);
    EXPECT_EQ(bench.session.model(), kKq07);

    // Case folding also covers Cyrillic letters, but a trailing space or a different letter makes
    // the names differ.
    EXPECT_TRUE(sameDeviceName("ПРИБОР-Ё1", "прибор-ё1"));
    EXPECT_TRUE(sameDeviceName("Kq-01", "KQ-01"));
    EXPECT_FALSE(sameDeviceName("kq-01", "kq-01 "));
    EXPECT_FALSE(sameDeviceName("прибор", "прибоп"));
    EXPECT_EQ(findCatalogueModel("KQ-24"), 22);
    EXPECT_EQ(findCatalogueModel("kq-14"), -1);
}

}  // namespace
}  // namespace vantor
