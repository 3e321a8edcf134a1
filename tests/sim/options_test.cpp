/*
 * Tests the simulator's command-line parsing: line settings accepted or refused with their exact
 * messages, fault and calibration items given as comma lists or as repeated options, a line of
 * several modules with their own addresses and faults, and help or stray words. Most cases go
 * through parse, which puts a model and --pty in front, so each case supplies only the options it
 * exercises. Refusals are checked either by the whole message or by a telling substring.
 */
#include <gtest/gtest.h>

#include "sim/options.h"

namespace vantor {
namespace {

// The help flag is dropped here; the help test calls parseOptions directly to read it.
std::optional<sim::Options> parse(std::vector<std::string> args, std::string& error) {
    bool help = false;
    // The fixed options go in front, so a case's own options come after them and can still be
    // refused for clashing with them.
    args.insert(args.begin(), {"--model", "KQ-01", "--pty"});
    return sim::parseOptions(args, error, help);
}

TEST(SimOptions, LineSettingsAModuleCanListenWith) {
    struct Case {
        std::vector<std::string> args;
        const char* refusal;  // the message, or null when accepted
    };
    // The address bound follows the address length: with --alen 11 the highest address is 2047,
    // while the default 8-bit addressing stops at 255, so 256 is refused.
    const Case cases[] = {
        {{"--baud", "115200", "--data-bits", "7", "--stop-bits", "2", "--parity", "odd"}, nullptr},
        {{"--alen", "11", "--address", "2047"}, nullptr},
        {{"--address", "255"}, nullptr},
        {{"--address", "256"}, "the address 256 does not fit 8-bit addressing (0 to 255)"},
        {{"--baud", "1200"},
         "a module runs at 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200 baud, not 1200"},
        {{"--baud", "256000"},
         "a module runs at 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200 baud, not 256000"},
        {{"--data-bits", "5"}, "a module takes 7 or 8 data bits, not 5"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = parse(c.args, error);
        // The trace names the first option and its value, which is enough to tell the cases apart.
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        if (!c.refusal) {
            // On an unexpected refusal the error message is printed to show why.
            EXPECT_TRUE(options) << error;
            continue;
        }
        EXPECT_FALSE(options);
        // Refused cases must give exactly this message, not just any refusal.
        EXPECT_EQ(error, c.refusal);
    }
}

TEST(SimOptions, FaultsAsAListOrRepeated) {
    std::string error;
    // A comma list and a repeated --fault both add to the same fault settings.
    const auto listed = parse({"--fault", "drop=0.3,badsum=0.2", "--fault", "slow=40"}, error);
    ASSERT_TRUE(listed) << error;
    EXPECT_EQ(listed->faults.drop, 0.3);
    EXPECT_EQ(listed->faults.badSum, 0.2);
    EXPECT_EQ(listed->faults.slowMs, 40);

    // A trailing, doubled or leading comma leaves an empty item and is refused like an unknown
    // kind; each refusal quotes the offending fault.
    for (const char* bad : {"drop=0.3,", "drop=0.3,,badsum=0.2", "drop=0.3,melt=1", ",drop=0.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse({"--fault", bad}, error));
        EXPECT_NE(error.find("fault '"), std::string::npos) << error;
    }
}

TEST(SimOptions, ALineOfSeveralModulesEachWithItsAddressAndFaults) {
    std::string error;
    bool help = false;
    // KQ-16 comes out as model 14, while the bare 0 in "0@40" names model 0 directly; the second
    // module carries its own faults after the slash.
    const auto line = sim::parseOptions({"--module", "KQ-16@3", "--module", "KQ-08@16/drop=1,slow=5", "--module",
                                         "0@40", "--pty", "--fault", "nerr=0.5"},
                                        error, help);
    ASSERT_TRUE(line) << error;
    ASSERT_EQ(line->modules.size(), 3u);
    EXPECT_EQ(line->modules[0].model, 14);
    EXPECT_EQ(line->modules[0].address, 3);
    // The module list is built without --model, so parseOptions is called directly here instead of
    // through parse.
    EXPECT_FALSE(line->modules[0].faults);  // the line's --fault then
    // Faults given after a module's slash belong to that module alone.
    EXPECT_EQ(line->modules[1].faults->drop, 1.0);
    EXPECT_EQ(line->modules[1].faults->slowMs, 5);
    EXPECT_EQ(line->modules[2].model, 0);
    // The line-wide --fault lands on the line's own settings, nerr setting deviceError.
    EXPECT_EQ(line->faults.deviceError, 0.5);

    // --model makes the one module, its address from --address or else left open.
    const auto one = parse({"--address", "7"}, error);
    ASSERT_TRUE(one) << error;
    ASSERT_EQ(one->modules.size(), 1u);
    // KQ-01, the model parse puts in front, is model 0.
    EXPECT_EQ(one->modules[0].model, 0);
    EXPECT_EQ(one->modules[0].address, 7);

    // Refused are a module without @ADDRESS, an unknown model, an address past 2047, an unknown
    // fault kind, --model together with --module, and --address or --state beside --module.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--module", "KQ-16"}, "--module takes MODEL@ADDRESS[/FAULT,...]"},
        {{"--module", "KQ-99@3"}, "--module takes MODEL@ADDRESS[/FAULT,...]"},
        {{"--module", "KQ-16@2048"}, "--module takes MODEL@ADDRESS[/FAULT,...]"},
        {{"--module", "KQ-16@3/melt=1"}, "fault 'melt=1'"},
        {{"--module", "KQ-16@3", "--model", "KQ-16"}, "give either --model or --module"},
        {{"--module", "KQ-16@3", "--address", "4"}, "--address and --state go with --model"},
        {{"--module", "KQ-16@3", "--state", "x"}, "--address and --state go with --model"},
    };
    for (const auto& [args, says] : refused) {
        std::vector<std::string> all = args;
        // Only --pty is appended, since parse would also add --model and every case would then
        // clash with it.
        all.push_back("--pty");
        EXPECT_FALSE(sim::parseOptions(all, error, help)) << args[1];
        // Matched by substring, as the full messages carry more detail than the cases spell out.
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

TEST(SimOptions, CalibrationItemsAsAListOrRepeated) {
    std::string error;
    const auto options = parse({"--calibration", "signal=97.5,hang", "--calibration", "fail=4"}, error);
    ASSERT_TRUE(options) << error;
    // Calibration items are kept verbatim and in the order given, across both options.
    EXPECT_EQ(options->calibrationItems, (std::vector<std::string>{"signal=97.5", "hang", "fail=4"}));

    struct Case {
        const char* item;
        sim::CalibrationSettings settings;  // what the item alone sets
    };
    const Case cases[] = {
        {"signal=-20", {.signalPercent = -20}}, {"fail=300", {.failNextJob = 300}},
        {"hang", {.hangNextJob = true}},        {"busy=0", {.busyReads = 0}},
        {"slope=1.12", {.slope = 1.12}},        {"invalid=2", {.invalidCoefficient = 2}},
    };
    for (const Case& c : cases) {
        sim::CalibrationSettings settings;
        // Each item is applied to default settings on its own, so the expected value differs from
        // the defaults in that item's field only.
        EXPECT_TRUE(sim::addCalibrationItem(c.item, settings, error)) << error;
        EXPECT_EQ(settings, c.settings) << c.item;
    }
    // Refused are a value on hang, a missing value on fail, a negative fail, busy above 1000, a
    // word instead of a number, slope 11, an unknown kind, and an empty item.
    for (const char* bad : {"hang=1", "fail", "fail=-1", "busy=1001", "signal=lots", "slope=11", "melt=1", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse({"--calibration", bad}, error));
        // rfind from position 0 finding the text at 0 checks that the message starts with it.
        EXPECT_EQ(error.rfind(std::string("calibration '") + bad + "': unknown kind or bad number", 0), 0u) << error;
    }
}

TEST(SimOptions, HelpAnywhereAndWordsRefused) {
    std::string error;
    bool help = false;
    // Help given after other options still ends parsing without options and sets the flag.
    EXPECT_FALSE(sim::parseOptions({"--pty", "--help"}, error, help));
    EXPECT_TRUE(help);
    EXPECT_FALSE(parse({"KQ-01"}, error));
    // A bare word is refused and quoted rather than taken as a model.
    EXPECT_EQ(error, "unexpected argument 'KQ-01'");
}

}  // namespace
}  // namespace vantor
