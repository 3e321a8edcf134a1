/*
 * Exercises ParameterLink against a simulated module held by ModuleBench: each test drives
 * ExchangeParameter, ReadParameter, WriteParameter, InstantWrite, compareParameter or OpenPort,
 * then checks the frames the recorder captured, the text, outcome and flags left on the Parameter,
 * and what the bench's UI and session were told. The Engine fixture plugs a FakeModel into the
 * link and seeds the module from smallTable, so every expected byte and value text traces back to
 * that table. Expected frames are built with the same BuildFrame the link uses, so a test compares
 * whole wire strings rather than fields. In ExchangeParameter the first argument is 0 for a write
 * and 1 for a read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/parameter_link.h"
#include "protocol/foreign.h"
#include "support/module_bench.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {
namespace {

using test::ModuleBench;
using ::testing::ElementsAre;
// Hash under which every attribute request travels; the frame checks below and the ShortAttributes
// hook both pick attribute frames out by it.
const std::uint16_t kAttr = hash_name("M.s.t.r.");

// Builds the module-side entry. An index of -1 means not indexed and is stored as data index 0;
// value and default start equal.
sim::ModuleParameter moduleParameter(const std::string& name, const std::string& type, Bytes value, int index = -1) {
    sim::ModuleParameter p;
    p.name = name;
    p.type = type;
    p.indexed = index >= 0;
    p.dataIndex = std::max(index, 0);
    p.value = p.defaultValue = std::move(value);
    return p;
}

// "Cnt" int, "Lvl" indexed 0..3, "JuRD" with its trailer, "clb.k" indexed 2 and 3,
// "Log", "Flag" without attributes.
sim::ParameterTable smallTable() {
    // Each add keys an entry by name and data index, so "Lvl" and "clb.k" become several entries
    // under one name.
    sim::ParameterTable table;
    table.add(moduleParameter("Cnt", "int", {0x05}));
    for (int i = 0; i < 4; ++i) table.add(moduleParameter("Lvl", "int", {static_cast<std::uint8_t>(10 + i)}, i));
    // The first four bytes, 00 00 01 02, are what IndexAndTrailerAreNotDecoded reads as 258; the
    // last three must be ignored.
    table.add(moduleParameter("JuRD", "int", {0x00, 0x00, 0x01, 0x02, 0x09, 0x09, 0x09}));
    for (int i = 2; i < 4; ++i) table.add(moduleParameter("clb.k", "int", {0x00, 0x01}, i));
    table.add(moduleParameter("Log", "int", {0x2A}));
    auto flag = moduleParameter("Flag", "int", {0x01});
    // Without attributes, no attribute frame is exchanged for "Flag" even with the switch on.
    flag.hasAttributes = false;
    table.add(flag);
    return table;
}

// An "int" parameter as the tree holds it.
struct Param : Parameter {
    // Mirrors moduleParameter on the link side; attributes are on unless false is passed.
    explicit Param(const std::string& parameterName, int index = -1, bool attributes = true)
        : Parameter(parameterName) {
        type = "int";
        indexed = index >= 0;
        dataIndex = std::max(index, 0);
        hasAttributes = attributes;
    }
};

// `lead` followed by the hash, high byte first.
Bytes withHash(Bytes lead, std::uint16_t hash) {
    lead.push_back(static_cast<std::uint8_t>(hash >> 8));
    lead.push_back(static_cast<std::uint8_t>(hash & 0xFF));
    return lead;
}

// The leading 16 matches the baseAddress the link is given (set explicitly in
// AttributesAreOnlyReadWithoutTheRightToWriteThem); the dereference assumes BuildFrame accepts
// these inputs.
std::string frame(std::uint16_t hash, bool read, Bytes data) {
    return *BuildFrame({16, 8, read, hash, std::move(data)});
}

// The model as the link sees it, recording what it is told.
class FakeModel : public DeviceModelLink {
public:
    // Only "Cnt" counts as a network setting, which is why writing it raises
    // networkSettingsChanged.
    bool IsNetworkSettingName(const std::string& name) const override { return name == "Cnt"; }
    // Records the value text of each parameter the link hands on to be logged;
    // ReadCountsLogsAndHandsOnTheLog expects only Log's value here.
    void OnLogParameter(Parameter& parameter) override { logged.push_back(parameter.valueText); }
    bool InitAfterWrite() const override { return false; }
    // This name appears in the message shown after five failed reads.
    std::string DisplayName() const override { return "KQ-TEST"; }
    std::vector<std::string> logged;
};

class Engine : public ::testing::Test {
protected:
    // The link reaches the model only through this pointer, so it is set before any exchange a
    // test makes.
    Engine() { bench.link.deviceModel = &model; }
    std::vector<std::string> sentFrames() const {
        std::vector<std::string> frames;
        // Keeps only the frame strings, in the order sent, so whole sequences can be matched with
        // ElementsAre.
        for (const auto& s : bench.recorder.sent) frames.push_back(s.frame);
        return frames;
    }
    // Makes every request go unheard: the module's line needs the other adapter mode.
    void deafenModule() { bench.line.adapterNeeded = kAdapterZk7; }

    // Each Engine test starts from a fresh bench and table, so frames and module values never
    // carry over between tests.
    ModuleBench bench{0, smallTable()};
    FakeModel model;
};

// ---- frames on the wire ---------------------------------------------------------------

TEST_F(Engine, AttributeExchangeFramesAndReplies) {
    bench.ui.switches[OptionSwitch::SendAttributes] = true;
    const std::uint16_t cnt = hash_name("Cnt"), lvl = hash_name("Lvl");

    // A write of a user-owned editable value writes its attribute byte first.
    Param write("Cnt");
    write.valueText = "7";
    // The written value "7" becomes data byte 07; the attribute frame goes first, carrying 03
    // followed by Cnt's hash.
    EXPECT_EQ(bench.link.ExchangeParameter(0, &write), 0);
    // An indexed read asks for the attributes of that index, then the value.
    Param read("Lvl", 2);
    // Attributes opposite to what the module holds, plus both changed flags, so the read is seen
    // to overwrite all of them.
    read.editable = 0;
    read.manufacturerOwned = 1;
    read.editableChanged = read.ownerChanged = 1;
    EXPECT_EQ(bench.link.ExchangeParameter(1, &read), 0);
    // Four frames in order: attribute write and value write for Cnt, then for Lvl index 2 an
    // attribute read and a value read, each carrying the index 00 02.
    EXPECT_THAT(sentFrames(),
                ElementsAre(frame(kAttr, false, withHash({0x03}, cnt)), frame(cnt, false, {0x07}),
                            frame(kAttr, true, withHash({0x00, 0x02}, lvl)), frame(lvl, true, {0x00, 0x02})));
    // Lvl index 2 holds 10 + 2 in smallTable.
    EXPECT_EQ(read.valueText, "12");
    // The module's answer: editable, the user's own.
    EXPECT_EQ(read.editable, 1);
    EXPECT_EQ(read.manufacturerOwned, 0);
    // A read clears both changed flags, since the values now match the module.
    EXPECT_EQ(read.editableChanged + read.ownerChanged, 0);
    // The write reached the module's table, not only the wire.
    EXPECT_EQ(bench.module.parameters().find("Cnt")->value, Bytes{0x07});
}

TEST_F(Engine, AttributesAreOnlyReadWithoutTheRightToWriteThem) {
    LinkSession session;  // below the highest access level
    test::SwitchingUserInterface ui;
    ui.switches[OptionSwitch::SendAttributes] = true;
    // A bare session and UI rather than the bench's link, so the session's default access applies.
    ParameterLink link(session, ui);
    ASSERT_FALSE(session.choices.attributeWriting);
    // The bench's recorder is attached so sentFrames still shows what this separate link sends.
    session.attachLine(&bench.recorder);
    link.frames().baseAddress = 16;
    Param write("Cnt");
    write.valueText = "7";
    EXPECT_EQ(link.ExchangeParameter(0, &write), 0);
    const std::uint16_t cnt = hash_name("Cnt");
    // With attribute writing not allowed, the write starts with an attribute read carrying only
    // the hash.
    EXPECT_EQ(sentFrames().front(), frame(kAttr, true, withHash({}, cnt)));
}

TEST_F(Engine, AttributeSwitchOffSendsNoAttributeFrames) {
    // Off is the state after start-up; parameters without attributes, and sampled ones,
    // never exchange them.
    Param cnt("Cnt");
    // Sent while the switch is still off, so it yields a value frame only.
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), 0);
    bench.ui.switches[OptionSwitch::SendAttributes] = true;
    Param flag("Flag", -1, false);
    EXPECT_EQ(bench.link.ExchangeParameter(1, &flag), 0);
    Param sampled("Cnt");
    // A sampled parameter skips attributes even with the switch on.
    sampled.PrepareSampling();
    EXPECT_EQ(bench.link.ExchangeParameter(1, &sampled), 0);
    EXPECT_EQ(bench.recorder.framesWithHash(kAttr), 0u);
    // One value frame per exchange and nothing else.
    EXPECT_EQ(bench.recorder.sent.size(), 3u);
}

TEST_F(Engine, AttributeFailures) {
    bench.ui.switches[OptionSwitch::SendAttributes] = true;
    // A reply of the wrong length.
    struct ShortAttributes : sim::ModuleHooks {
        std::optional<sim::ModuleReply> intercept(const sim::ModuleRequest& request, sim::ParameterTable&,
                                                  std::int64_t) override {
            // Answers every attribute request with two bytes, a length the link rejects.
            if (request.hash == hash_name("M.s.t.r.")) return sim::ModuleReply{request.hash, {0x03, 0x00}};
            return std::nullopt;
        }
    };
    bench.module.setHooks(std::make_unique<ShortAttributes>());
    Param cnt("Cnt");
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), kExchangeAttributeLength);
    EXPECT_EQ(cnt.errorText, "Attribute error, incorrect response message length");
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::AttributeLength);
    // The exchange stops after the attribute frame; the value frame is never sent.
    EXPECT_EQ(bench.recorder.sent.size(), 1u);
    // No answer at all: the frame's own text and outcome.
    deafenModule();
    // The return code names the attribute step, while the outcome and text are those of the
    // time-out.
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), kExchangeAttributesFailed);
    EXPECT_EQ(cnt.errorText, "Time-out error");
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::Timeout);
}

TEST_F(Engine, IndexAndTrailerAreNotDecoded) {
    Param lvl("Lvl", 3);
    // The request carries index 00 03; the reply 0D 00 03 echoes it after the value.
    EXPECT_EQ(bench.link.ExchangeParameter(1, &lvl), 0);
    EXPECT_EQ(sentFrames().back(), frame(hash_name("Lvl"), true, {0x00, 0x03}));
    EXPECT_EQ(lvl.valueText, "13");  // from the reply 0D 00 03

    // "JuRD" answers 7 bytes; the first 4 are the value.
    Param journal("JuRD");
    // Only 00 00 01 02 is decoded, so 0x0102 gives 258 and the trailer raises no error.
    EXPECT_EQ(bench.link.ExchangeParameter(1, &journal), 0);
    EXPECT_EQ(journal.valueText, "258");
    EXPECT_EQ(journal.errorText, "");
}

TEST_F(Engine, ReplyThatCannotBeDecoded) {
    Param cnt("Cnt");
    // An enumerated type; the module's stored 5 matches none of its choices.
    cnt.type = "off:on";  // the module answers 5: no such choice
    cnt.valueText = "old";
    cnt.valueChanged = 1;
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), kExchangeNotDecoded);
    EXPECT_EQ(cnt.errorText, "Response cannot be decoded");
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::NotDecoded);
    // The old text is cleared on a failed decode, but valueChanged stays as it was.
    EXPECT_EQ(cnt.valueText, "");
    EXPECT_EQ(cnt.valueChanged, 1);
}

TEST_F(Engine, ReportListsTheFrameBytes) {
    Param cnt("Cnt");
    // "65" encodes to the single byte 0x41, which the report prints in decimal, hex and as a
    // character; the module echoes it back.
    cnt.valueText = "65";
    std::vector<std::string> report;
    EXPECT_EQ(bench.link.ExchangeParameter(0, &cnt, &report), 0);
    EXPECT_THAT(report, ElementsAre("1 data bytes in request frame", ">> request: # 0 : 065 = 0x41 (A)",
                                    "<< response: # 0 : 065 = 0x41 (A)", "1 data bytes in response"));

    // Without a setter the report says so and nothing is sent; without a report the
    // frame goes out all the same.
    Parameter dev("dev");
    // A plain Parameter of type "string" has no setter in this link.
    dev.type = "string";
    dev.valueText = "x";
    report.clear();
    bench.recorder.sent.clear();
    // With a report the missing setter is written into it and nothing is sent; errorText stays
    // empty since the report carries the text.
    EXPECT_EQ(bench.link.ExchangeParameter(0, &dev, &report), kExchangeNoSetter);
    EXPECT_THAT(report, ElementsAre("Setter method are not defined for the function 'dev'"));
    EXPECT_EQ(dev.outcome, ExchangeOutcome::NoSetter);
    EXPECT_EQ(dev.errorText, "");
    EXPECT_TRUE(bench.recorder.sent.empty());
    // Without a report the same write still sends one frame.
    bench.link.ExchangeParameter(0, &dev);
    EXPECT_EQ(bench.recorder.sent.size(), 1u);

    Parameter mode("Mode");
    mode.type = "off:on";
    // "sideways" is no choice of "off:on", so encoding fails before sending.
    mode.valueText = "sideways";
    report.clear();
    EXPECT_EQ(bench.link.ExchangeParameter(0, &mode, &report), kExchangeNotEncoded);
    EXPECT_THAT(report, ElementsAre("Bad value (data encoding impossible)"));
    EXPECT_EQ(mode.outcome, ExchangeOutcome::NotEncoded);
    EXPECT_EQ(mode.errorText, "");
}

TEST_F(Engine, PortAndProtocolModeFirst) {
    Param cnt("Cnt");
    // A null parameter is refused as an unusable port before anything is sent.
    EXPECT_EQ(bench.link.ExchangeParameter(1, nullptr), kExchangePortUnusable);
    bench.line.Close();
    // With the line closed no frame goes out and the parameter carries the port error.
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), kExchangePortUnusable);
    EXPECT_EQ(cnt.errorText, "Serial port opening error");
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::PortUnusable);
    EXPECT_TRUE(bench.recorder.sent.empty());

    // In a foreign mode every exchange is the native-mode request.
    bench.line.Open(bench.line.settings());
    // The simulated module answers only native frames, so this exchange times out.
    bench.link.frames().setProtocolMode(ProtocolMode::Dcon);
    EXPECT_EQ(bench.link.ExchangeParameter(1, &cnt), kForeignTimeout);
    EXPECT_EQ(cnt.errorText, "Time-out error");
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::Timeout);
    // The request sent is the native-mode one, base address 16 and the shown letters, wrapped for
    // Dcon.
    EXPECT_EQ(bench.recorder.sent.front().frame, WrapForeign(ProtocolMode::Dcon, Bytes{16, 'T', 'A', 'V', 'R'}));
    // Returns to native mode so the fixture's link is left as it started.
    bench.link.frames().setProtocolMode(ProtocolMode::Native);
}

// ---- network name ---------------------------------------------------------------------

TEST(EngineNetworkName, FourCharacterElements) {
    sim::ParameterTable table;
    // Four "CHAr" entries at indexes 8 to 11, each holding 78.
    for (int i = 0; i < 4; ++i) table.add(moduleParameter("CHAr", "int", {78}, 8 + i));
    ModuleBench bench(0, std::move(table));
    bench.ui.switches[OptionSwitch::SendAttributes] = true;
    // The trailing "*" name with index 8 marks the first element; indexed is cleared, yet each
    // character still goes to its own index.
    Param name("CHAr*", 8);
    name.type = "name";
    name.indexed = 0;
    name.valueText = "ab.c";
    ASSERT_EQ(bench.link.ExchangeParameter(0, &name), 0) << name.errorText;
    // Each character: its attributes, then its code at its own index.
    const auto frames = bench.recorder.frames();
    // Two frames per character: four characters, eight frames.
    ASSERT_EQ(frames.size(), 8u);
    const std::uint16_t hash = hash_name("CHAr");
    const Bytes codes = {20, 23, 24, 78};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[2 * i].hash, kAttr);
        // Attribute data carries the element's index 8 + i before the trailing two bytes.
        EXPECT_EQ(frames[2 * i].data, (Bytes{0x03, 0x00, static_cast<std::uint8_t>(8 + i), 0x36, 0x28}));
        EXPECT_EQ(frames[2 * i + 1].hash, hash);
        // Value data is the character code followed by the two-byte index.
        EXPECT_EQ(frames[2 * i + 1].data, (Bytes{codes[i], 0x00, static_cast<std::uint8_t>(8 + i)}));
    }
    // The text is rebuilt from the codes the module now holds, in upper case with a trailing
    // space.
    EXPECT_EQ(name.valueText, "AB.C ");  // rebuilt from what the module took

    // Code 90 at the last element cannot be turned back into a character.
    bench.module.parameters().find("CHAr", 11)->value = {90};
    EXPECT_EQ(bench.link.ExchangeParameter(1, &name), kExchangeNotDecoded);
    EXPECT_EQ(name.errorText, "Invalid character code in network name (CHAr)");
    EXPECT_EQ(name.outcome, ExchangeOutcome::NotDecoded);

    // "+" has no code, so nothing can be encoded.
    name.valueText = "a+b";
    EXPECT_EQ(bench.link.ExchangeParameter(0, &name), kExchangeNotEncoded);
    EXPECT_EQ(name.errorText, "Invalid character in network name (CHAr)");
    EXPECT_EQ(name.outcome, ExchangeOutcome::NotEncoded);
}

// ---- counted read and write -----------------------------------------------------------

TEST_F(Engine, ReadCountsLogsAndHandsOnTheLog) {
    int modified = 0;
    // Counts document modifications; only the two successful reads raise it.
    bench.link.onDocumentModified = [&] { ++modified; };
    Param lvl("Lvl", 1);
    Param log("Log");
    EXPECT_EQ(bench.link.ReadParameter(lvl, true), 0);
    EXPECT_EQ(bench.link.ReadParameter(log, true), 0);
    Param negative("Lvl");
    // A negative data index is refused before any frame, yet still advances progressDone.
    negative.dataIndex = -2;
    EXPECT_EQ(bench.link.ReadParameter(negative, true), kExchangeNegativeIndex);
    // Three counted reads: the two sent plus the refused one.
    EXPECT_EQ(bench.link.progressDone.load(), 3);
    EXPECT_EQ(modified, 2);
    EXPECT_THAT(model.logged, ElementsAre("42"));
    // Progress lines name indexed parameters as name:index and show the value read.
    EXPECT_THAT(bench.ui.progressLines, ElementsAre("Reading Lvl:1 = 11", "Reading Log = 42"));
    // Only the two valid reads put frames on the wire.
    EXPECT_EQ(bench.recorder.sent.size(), 2u);
}

TEST_F(Engine, FiveReadTimeoutsStopTheOperation) {
    bench.ui.switches[OptionSwitch::ReadWhenOpen] = true;
    Param cnt("Cnt");
    Param lvl("Lvl", 0);
    deafenModule();
    // Four counted time-outs, one short of the limit.
    for (int i = 0; i < 4; ++i) bench.link.ReadParameter(cnt, true);
    // A read that is not a time-out starts the count again.
    bench.line.adapterNeeded.reset();
    // A successful read resets the run to zero.
    EXPECT_EQ(bench.link.ReadParameter(lvl, true), 0);
    deafenModule();
    for (int i = 0; i < 4; ++i) bench.link.ReadParameter(cnt, true);
    // Reads that do not count leave it alone.
    bench.link.ReadParameter(cnt, false);
    EXPECT_TRUE(bench.ui.messages.empty());
    EXPECT_FALSE(bench.link.cancelled());

    // The fifth counted time-out in a row returns the frame failure and stops the operation.
    EXPECT_EQ(bench.link.ReadParameter(cnt, true), kExchangeFrameFailed);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    // Because ReadWhenOpen was on, the message carries a second text about it between the count
    // line and the suffix.
    const std::string expected = FormatTextArgs(Text("IDS_STRING176"), 5, "KQ-TEST") + Text("IDS_STRING177") +
                                 "\" -  Data exchange is suspended\"\"\"";
    EXPECT_EQ(bench.ui.messages[0].text, expected);
    EXPECT_EQ(bench.ui.messages[0].text.substr(0, 30), "5 unsuccessful attempts of rea");
    EXPECT_EQ(bench.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(bench.link.cancelled());
    // The limit also switches ReadWhenOpen off and zeroes the failure count.
    EXPECT_FALSE(bench.ui.option(OptionSwitch::ReadWhenOpen));
    EXPECT_EQ(bench.link.consecutiveFailures.load(), 0);

    // The next five say it again, now without the "Read when open" line.
    bench.link.cancelEvent().reset();
    for (int i = 0; i < 5; ++i) bench.link.ReadParameter(cnt, true);
    ASSERT_EQ(bench.ui.messages.size(), 2u);
    EXPECT_EQ(bench.ui.messages[1].text,
              FormatTextArgs(Text("IDS_STRING176"), 5, "KQ-TEST") + "\" -  Data exchange is suspended\"\"\"");
}

// A line that answers every request alike.
struct SameAnswerLine : Line {
    // Returns the same status and reply whatever is sent; opening and closing always succeed.
    SameAnswerLine(int transactStatus, std::string answer) : status(transactStatus), reply(std::move(answer)) {}
    int Transact(std::string_view, std::string& received) override {
        received = reply;
        return status;
    }
    int open(const LineSettings&) override { return 0; }
    int Close() override { return 0; }
    bool Usable() const override { return true; }
    int status;
    std::string reply;
};

// In a foreign protocol too, only a module that does not answer counts towards the
// time-outs in a row; a line that answers what is no message does not.
TEST_F(Engine, ForeignTimeOutsCountTowardsTheFive) {
    bench.link.frames().setProtocolMode(ProtocolMode::Dcon);
    Param cnt("Cnt");
    // Reports done with a reply no foreign parser accepts, so each read fails as incorrect, not as
    // a time-out.
    SameAnswerLine garbage(kTransactDone, "?\r");
    bench.session.attachLine(&garbage);
    // Six incorrect replies in a row still show no message, proving they do not count.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bench.link.ReadParameter(cnt, true), kForeignIncorrect);
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::ForeignStatus);
    EXPECT_EQ(cnt.outcomeCode, kForeignIncorrect);
    EXPECT_EQ(cnt.errorText, "Incorrect response");
    EXPECT_TRUE(bench.ui.messages.empty());

    SameAnswerLine silent(kTransactTimeout, "");
    bench.session.attachLine(&silent);
    // Five silent reads reach the limit exactly as native time-outs do.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bench.link.ReadParameter(cnt, true), kForeignTimeout);
    EXPECT_EQ(cnt.outcome, ExchangeOutcome::Timeout);
    EXPECT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_TRUE(bench.link.cancelled());
    // The local lines are destroyed at the end of the test, so the recorder is attached again
    // first.
    bench.session.attachLine(&bench.recorder);
}

TEST_F(Engine, FailuresGoToTheErrorLog) {
    // A per-process name keeps parallel runs apart; removing it first leaves only this test's
    // lines.
    const auto path = std::filesystem::temp_directory_path() / ("vantor_elog_" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    bench.session.choices.errorLogPath = path.string();
    Param lvl("Lvl", 7);  // not in the module
    Param cnt("Cnt");
    bench.link.ReadParameter(lvl, true);
    bench.link.ReadParameter(cnt, true);  // fine: nothing logged
    deafenModule();
    cnt.valueText = "3";
    // A write goes to the same log, its failure being the time-out.
    bench.link.WriteParameter(cnt, 1);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // One line per failure, "name[:index] - text"; the successful read adds nothing.
    EXPECT_EQ(text.str(), "Lvl:7 - Parameter index out of range\nCnt - Time-out error\n");
    std::filesystem::remove(path);
}

// Source 1 takes the value text "12", giving 00 0C before index 00 03; source -1 takes
// configurationValue for Cnt, and "no data" there sends nothing.
TEST_F(Engine, WriteSourcesAndTheirRules) {
    struct Case {
        const char* name;
        int index;
        const char* configuration;
        int source;
        int result;
        std::optional<Bytes> sent;  // the frame's data; nothing when no frame goes out
    } cases[] = {
        {"clb.k", 2, "77", -1, 0, Bytes{0x00, 0x00, 0x00, 0x02}},
        {"clb.k", 3, "77", -1, 0, Bytes{0x0F, 0xFF, 0x00, 0x03}},
        {"clb.k", 3, "77", 1, 0, Bytes{0x00, 0x0C, 0x00, 0x03}},  // the value text "12"
        {"Cnt", -1, "9", -1, 0, Bytes{0x09}},
        {"Cnt", -1, "no data", -1, kExchangeNoData, std::nullopt},
    };
    for (const Case& c : cases) {
        bench.recorder.sent.clear();
        Param p(c.name, c.index);
        p.valueText = "12";
        p.configurationValue = c.configuration;
        // Each case starts with an empty recorder, so at most one frame can be checked per case.
        EXPECT_EQ(bench.link.WriteParameter(p, c.source), c.result) << c.name << c.index;
        if (!c.sent) {
            EXPECT_TRUE(bench.recorder.sent.empty());
            EXPECT_EQ(p.errorText, "Value has not been saved, because the parameter is not initialized");
            EXPECT_EQ(p.outcome, ExchangeOutcome::NoData);
            continue;
        }
        ASSERT_EQ(bench.recorder.frames().size(), 1u);
        EXPECT_EQ(bench.recorder.frames()[0].hash, hash_name(c.name));
        EXPECT_EQ(bench.recorder.frames()[0].data, *c.sent) << c.name << c.index;
    }
    Param negative("Lvl");
    // A negative data index is refused before anything is sent.
    negative.dataIndex = -1;
    negative.valueText = "1";
    bench.recorder.sent.clear();
    EXPECT_EQ(bench.link.WriteParameter(negative, 1), kExchangeNegativeIndex);
    EXPECT_TRUE(bench.recorder.sent.empty());
}

TEST_F(Engine, WriteLogsAndRaisesTheNetworkSettingsFlag) {
    Param cnt("Cnt");
    cnt.configurationValue = "8";
    cnt.valueChanged = 1;
    // Source -1 writes the configuration value 8; success clears valueChanged.
    EXPECT_EQ(bench.link.WriteParameter(cnt, -1), 0);
    // Cnt is the model's network setting, so the write raises this flag.
    EXPECT_TRUE(bench.link.networkSettingsChanged);
    EXPECT_EQ(cnt.valueChanged, 0);
    Param lvl("Lvl", 1);
    lvl.valueText = "3";
    EXPECT_EQ(bench.link.WriteParameter(lvl, 1), 0);
    // Both writes log a progress line with the value written and a new-value mark.
    EXPECT_THAT(bench.ui.progressLines, ElementsAre("  Write: Cnt = 8 [new value]", "  Write: Lvl:1 = 3 [new value]"));
    EXPECT_EQ(bench.link.progressDone.load(), 2);

    // Configuring the link again clears the flag.
    bench.link.ConfigureLink(bench.linkSettings, false);
    EXPECT_FALSE(bench.link.networkSettingsChanged);
}

TEST_F(Engine, FiveFailedWritesStopTheOperation) {
    // Starts with only the device-error bit, so the value after the limit shows the flags are
    // replaced, not added to.
    bench.session.outcome().replaceResultFlags(1u << kResultDeviceError);
    deafenModule();
    Param cnt("Cnt");
    cnt.valueText = "1";
    for (int i = 0; i < 4; ++i) bench.link.WriteParameter(cnt, 1);
    EXPECT_FALSE(bench.link.cancelled());
    bench.link.WriteParameter(cnt, 1);
    EXPECT_TRUE(bench.link.cancelled());
    // After five time-outs the notice goes to the progress lines, not a message box.
    EXPECT_EQ(bench.ui.progressLines.back(), "5 unsuccessful write attempts");
    EXPECT_EQ(bench.session.outcome().resultFlags(), 4u);
    EXPECT_TRUE(bench.ui.messages.empty());
    // A device error is no time-out: it does not count.
    bench.line.adapterNeeded.reset();
    bench.link.cancelEvent().reset();
    Param missing("Lvl", 9);
    missing.valueText = "1";
    // Index 9 is missing in the module, a device error, so six failures in a row never stop the
    // operation.
    for (int i = 0; i < 6; ++i) bench.link.WriteParameter(missing, 1);
    EXPECT_FALSE(bench.link.cancelled());
}

TEST_F(Engine, InstantWriteOnlyWhenSwitchedOnAndChanged) {
    Param cnt("Cnt");
    cnt.valueText = "4";
    cnt.valueChanged = 1;
    cnt.errorText = "old";
    // With InstantRecording off nothing is written, even for a changed value.
    EXPECT_EQ(bench.link.InstantWrite(cnt), kInstantWriteNothing);
    bench.ui.switches[OptionSwitch::InstantRecording] = true;
    cnt.valueChanged = 0;
    // With the switch on, an unchanged value is skipped too.
    EXPECT_EQ(bench.link.InstantWrite(cnt), kInstantWriteNothing);
    EXPECT_TRUE(bench.recorder.sent.empty());
    cnt.valueChanged = 1;
    EXPECT_EQ(bench.link.InstantWrite(cnt), 0);
    // A successful instant write clears the old error text.
    EXPECT_EQ(cnt.errorText, "");
    EXPECT_EQ(bench.module.parameters().find("Cnt")->value, Bytes{0x04});
}

TEST_F(Engine, CompareReadsIntoAScratchCopy) {
    Param same("Lvl", 2);
    same.valueText = "12";
    // The module's Lvl index 2 holds 12, so there is no difference.
    EXPECT_EQ(bench.link.compareParameter(same), 0);
    Param differs("Cnt");
    differs.valueText = "6";
    EXPECT_EQ(bench.link.compareParameter(differs), kParameterDiffers);
    // The device value goes to a copy; the user's text is untouched.
    EXPECT_EQ(differs.valueText, "6");
    EXPECT_EQ(differs.errorText, "Device value '5', user = unknown");
    EXPECT_EQ(differs.outcome, ExchangeOutcome::Success);  // a discrepancy is no failed exchange
    // Indexed compares add ":index" after the user value and show the device value after "<>".
    EXPECT_THAT(bench.ui.progressLines, ElementsAre("Compare Lvl=12:2<>12", "Compare Cnt=6<>5"));
    Param missing("Lvl", 9);
    missing.valueText = "1";
    EXPECT_NE(bench.link.compareParameter(missing), 0);
    EXPECT_EQ(missing.errorText, "Parameter index out of range");
    EXPECT_EQ(missing.outcome, ExchangeOutcome::DeviceError);
    bench.link.cancelEvent().set();
    // With the cancel event set, compareParameter returns 3 for a parameter that otherwise
    // matches.
    EXPECT_EQ(bench.link.compareParameter(same), 3);
}

// ---- the port -------------------------------------------------------------------------

TEST_F(Engine, OpenPortTakesTheSettingsAndReportsFailure) {
    // Port, baud rate, parity code, data bits, stop bits, base address, address length and adapter
    // mode, in that order.
    bench.linkSettings = {"/dev/ttyX", 19200, kParityCodeOdd, 7, 2, 300, 11, kAdapterZk7};
    bench.line.openResult = -1;
    EXPECT_EQ(bench.link.OpenPort(true), -1);
    const LineSettings& opened = bench.line.settings();
    EXPECT_EQ(opened.portPath, "/dev/ttyX");
    EXPECT_EQ(opened.baudRate, 19200u);
    // The odd parity code reaches the line as 4.
    EXPECT_EQ(opened.parityCode, 4u);
    EXPECT_EQ(opened.dataBits, 7u);
    EXPECT_EQ(opened.stopBits, 2u);
    EXPECT_EQ(bench.line.adapterMode(), kAdapterZk7);
    EXPECT_EQ(bench.link.frames().baseAddress.load(), 300);
    EXPECT_EQ(bench.link.frames().addressLength.load(), 11);
    // A failed open sets the result flags to 2 and shows a message with its caption.
    EXPECT_EQ(bench.session.outcome().resultFlags(), 2u);
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0].text,
              "Cannot open serial port /dev/ttyX. Connection failed. Please check network settings.");
    EXPECT_EQ(bench.ui.messages[0].caption, "Serial port opening error");

    // Quiet when asked to be, and for a command-line job.
    EXPECT_EQ(bench.link.OpenPort(false), -1);
    bench.session.choices.unattended = true;
    bench.session.choices.showPortFailures = false;
    // Unattended with showPortFailures off is quiet as well; still only one message shown.
    EXPECT_EQ(bench.link.OpenPort(true), -1);
    EXPECT_EQ(bench.ui.messages.size(), 1u);

    // Eight data bits for the models that take no other; the adapter mode stays when
    // the settings name none; an opening clears the flag.
    bench.link.eightDataBitsOnly = true;
    bench.linkSettings.adapterMode.reset();
    bench.linkSettings.parityCode = kParityCodeEven;
    bench.line.openResult = 0;
    EXPECT_EQ(bench.link.OpenPort(true), 0);
    // Eight data bits are forced over the 7 in the settings.
    EXPECT_EQ(opened.dataBits, 8u);
    EXPECT_EQ(opened.parityCode, 1u);
    // No adapter mode in the settings leaves the one already set in place.
    EXPECT_EQ(bench.line.adapterMode(), kAdapterZk7);
    // A successful open clears the result flags.
    EXPECT_EQ(bench.session.outcome().resultFlags(), 0u);
    EXPECT_TRUE(bench.link.portUsable());

    // "silent": the port opens as ever, but a failure is not shown.
    bench.session.choices.unattended = false;  // interactive, but "silent"
    EXPECT_EQ(bench.link.OpenPort(true), 0);
    EXPECT_TRUE(bench.link.portUsable());
    const std::size_t shown = bench.ui.messages.size();
    bench.line.openResult = -1;
    // Interactive but with showPortFailures still off, a failure shows no message yet still
    // records the port-not-opened bit.
    EXPECT_EQ(bench.link.OpenPort(true), -1);
    EXPECT_EQ(bench.ui.messages.size(), shown);
    EXPECT_EQ(bench.session.outcome().resultFlags(), 1u << kResultPortNotOpened);
}

}  // namespace
}  // namespace vantor
