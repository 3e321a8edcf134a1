/*
 * Checks the plain helpers of the input and output calibration procedures against fixed cases.
 * These cover status and coefficient texts, decoding of state and coefficient replies, and the
 * bytes that start a calibration. They also cover the calibration types with their sensors, the
 * access-code counter, the output coefficient list and DAC stepping, and the temporary parameters
 * the procedure writes. Each test builds its input inline and compares it with literal values or
 * with texts looked up by key through Text, so no module or document is involved.
 */
#include "models/calibration_functions.h"

#include <gtest/gtest.h>

#include "params/parameter.h"
#include "text/texts.h"

namespace vantor {
namespace {

using Types = std::vector<std::optional<std::string>>;

// Codes 16 and 35 lie between codes that have texts (15 and 32, 32 and 36), and 255 lies past all
// of them; every code without an entry gets the same unknown-code text, so the table has gaps.
TEST(CalibrationFunctions, StatusTextsCoverTheTableAndTheGaps) {
    struct Case {
        int status;
        const char* text;
    };
    const Case cases[] = {
        {0, "Process completed\r\n"},
        {10, "Type of calibration does not match the selected type of sensor"},
        {15, "Error occurred while saving the calibration coefficients\r\n"},
        {16, "Unknown status error code\r\n"},
        {32, "Calibration coefficients are not calculated\r\n"},
        {35, "Unknown status error code\r\n"},
        {36, "At most 4 coefficients could be calculated\r\n"},
        {255, "Unknown status error code\r\n"},
    };
    // Streaming the status makes a failing row name its code.
    for (const Case& c : cases) EXPECT_EQ(CalibrationStatusText(c.status), c.text) << c.status;
}

TEST(CalibrationFunctions, StateIsReadAtItsOffsetAndAShortReplyHasNone) {
    // The offset says where the two-byte state starts: with offset 1 the leading 0x07 is skipped,
    // flags come from byte 1 (0x80) and status from byte 2 (4).
    const auto state = DecodeCalibrationState({0x07, 0x80, 0x04}, 1);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->flags, 0x80);
    EXPECT_EQ(state->status, 4);
    // failed() depends on the status as well as the flags: with status 0 the same 0x80 flags do
    // not count as failed, as the last check shows.
    EXPECT_TRUE(state->failed());
    // A state needs two bytes from the offset on, so one byte at offset 0, or two bytes at offset
    // 1, yields none.
    EXPECT_FALSE(DecodeCalibrationState({0x80}));
    EXPECT_FALSE(DecodeCalibrationState({0x01, 0x80}, 1));
    EXPECT_FALSE(DecodeCalibrationState({0x80, 0x00})->failed());
}

TEST(CalibrationFunctions, CoefficientRepliesOfTwoOrFiveBytes) {
    CoefficientRecord record;
    // A five-byte reply is a first byte followed by a big-endian IEEE single float: 0x3F 0x80 0x00
    // 0x00 is 1.0F.
    ASSERT_TRUE(DecodeCoefficient({0x01, 0x3F, 0x80, 0x00, 0x00}, record));
    EXPECT_TRUE(record.valuePresent);
    EXPECT_EQ(record.firstByte, 0x01);
    EXPECT_EQ(record.value(), 1.0F);
    // Type 4 gets a one-line report without the completion sentence that types 1 to 3 end with.
    EXPECT_EQ(CoefficientReportText(4, {record.value()}), "Coefficient value: 1.000000 Click 'Next' to continue\n");

    // No value: what the record held stays.
    ASSERT_TRUE(DecodeCoefficient({0x02, 0x00}, record));
    // A two-byte reply only clears valuePresent and replaces firstByte.
    EXPECT_FALSE(record.valuePresent);
    EXPECT_EQ(record.firstByte, 0x02);
    EXPECT_EQ(record.value(), 1.0F);

    // 0xC0 0x20 0x00 0x00 decodes to -2.5F, the value the wrong-length loop expects to survive.
    ASSERT_TRUE(DecodeCoefficient({0x00, 0xC0, 0x20, 0x00, 0x00}, record));
    EXPECT_EQ(record.value(), -2.5F);
    // Only two and five bytes are accepted; lengths 0, 1, 3 and 6 return false and leave the
    // decoded -2.5F in place.
    for (const Bytes& wrong : {Bytes{}, Bytes{1}, Bytes{1, 2, 3}, Bytes{1, 2, 3, 4, 5, 6}}) {
        EXPECT_FALSE(DecodeCoefficient(wrong, record)) << wrong.size();
        EXPECT_EQ(record.value(), -2.5F);
    }
}

TEST(CalibrationFunctions, StartDataNamesTheTypeAndForValvesThePositionAndChannel) {
    // Types 1 and 3 send the type byte alone and ignore position and channel.
    EXPECT_EQ(CalibrationStartData(1, ValvePosition::Close, 5), (Bytes{1}));
    EXPECT_EQ(CalibrationStartData(3, ValvePosition::Open, 0), (Bytes{3}));
    EXPECT_EQ(CalibrationStartData(4, ValvePosition::Close, 2), (Bytes{2, 4}));
    // For type 4 the channel byte comes first, with the high bit set for an open valve: channel 2
    // gives 2 when closed and 128 + 2 = 130 when open, then the type byte 4.
    EXPECT_EQ(CalibrationStartData(4, ValvePosition::Open, 2), (Bytes{130, 4}));
    // The input type data is the sensor code, a zero byte, then the channel.
    EXPECT_EQ(InputTypeData(26, 2), (Bytes{26, 0, 2}));
}

TEST(CalibrationFunctions, TheTypesAndTheirSensorLists) {
    ASSERT_EQ(inputCalibrationTypes().size(), 4u);
    struct Case {
        int type;
        std::size_t sensors;
        bool channel;
        const char* firstSensor;
        int firstCode;
        const char* lastSensor;
        int lastCode;
    };
    const Case cases[] = {
        {1, 36, false, "RTD Cu50", 2, "RTD Ni1000 (GOST)", 40},
        {2, 11, false, "TC Type L", 5, "TC Type N", 20},
        {4, 4, true, "0-900 ohm position transmitter", 26, "0-5 mA position transmitter", 28},
    };
    // Size, channel flag and first and last sensor pin down each list; codes are kept in table
    // order, not sorted, so type 4 runs 26, 41, ..., 28.
    for (const Case& c : cases) {
        const InputCalibrationType* type = inputCalibrationType(c.type);
        ASSERT_TRUE(type);
        ASSERT_EQ(type->sensors.size(), c.sensors) << c.type;
        EXPECT_EQ(type->needsChannel, c.channel);
        EXPECT_EQ(Text(type->sensors.front().textKey), c.firstSensor);
        EXPECT_EQ(type->sensors.front().code, c.firstCode);
        EXPECT_EQ(Text(type->sensors.back().textKey), c.lastSensor);
        EXPECT_EQ(type->sensors.back().code, c.lastCode);
    }
    // Type 3 exists but has no sensors to choose from.
    EXPECT_TRUE(inputCalibrationType(3)->sensors.empty());
    EXPECT_EQ(Text(inputCalibrationType(4)->sensors[1].textKey), "0-2000 ohm position transmitter");
    EXPECT_EQ(inputCalibrationType(4)->sensors[1].code, 41);
    EXPECT_FALSE(inputCalibrationType(0));
    EXPECT_FALSE(inputCalibrationType(5));
    // Every sensor of type 1 has a text of its own to start with.
    for (const Sensor& sensor : inputCalibrationType(1)->sensors)
        EXPECT_NE(SensorInstructionText(sensor.code).find("To  adjust the characteristic curve for "),
                  std::string::npos)
            << sensor.code;
}

TEST(CalibrationFunctions, TheInstructionTextFollowsTheSensorCode) {
    struct Case {
        int code;
        const char* key;
    };
    const Case cases[] = {
        {2, "IDS_STRING446"},  {16, "IDS_STRING447"}, {30, "IDS_STRING448"}, {7, "IDS_STRING508"},
        {25, "IDS_STRING720"}, {17, "IDS_STRING721"}, {12, "IDS_STRING722"}, {13, "IDS_STRING723"},
        {14, "IDS_STRING724"}, {35, "IDS_STRING725"}, {36, "IDS_STRING726"},
    };
    // Keys are compared through Text, so the check holds whatever the texts say.
    for (const Case& c : cases) EXPECT_EQ(SensorInstructionText(c.code), Text(c.key)) << c.code;
}

// The fourth wrong code in a row returns RefusedAndClose, and counting starts anew after a close,
// since type 2 again needs four wrong codes.
TEST(CalibrationFunctions, EveryFourthWrongCodeInARowCloses) {
    AccessCodeCheck codes;
    ASSERT_EQ(codes.check(1, InputCalibrationAccessCode(1)), AccessVerdict::Granted);  // the count starts at 0
    for (int i = 0; i < 3; ++i) EXPECT_EQ(codes.check(1, 0), AccessVerdict::Refused) << i;
    EXPECT_EQ(codes.check(1, 0), AccessVerdict::RefusedAndClose);
    // A correct code for type 1 is wrong for type 2 and counts as the first of those four.
    EXPECT_EQ(codes.check(2, InputCalibrationAccessCode(1)), AccessVerdict::Refused);  // another type's code
    for (int i = 0; i < 2; ++i) EXPECT_EQ(codes.check(2, 0), AccessVerdict::Refused);
    EXPECT_EQ(codes.check(2, 0), AccessVerdict::RefusedAndClose);
    EXPECT_EQ(codes.check(4, InputCalibrationAccessCode(4)), AccessVerdict::Granted);
    EXPECT_EQ(codes.check(4, 1000), AccessVerdict::Refused);
    EXPECT_EQ(codes.check(3, InputCalibrationAccessCode(3)), AccessVerdict::Granted);
    EXPECT_NE(InputCalibrationAccessCode(1), InputCalibrationAccessCode(2));
}

TEST(CalibrationFunctions, CoefficientTextsOfEachType) {
    // Type 1 reports one value, type 2 two on one line, type 3 four labelled K1 to K4 with CR-LF
    // breaks; each ends with the completion and 'Next' sentences.
    EXPECT_EQ(CoefficientReportText(1, {0.5F}),
              "Coefficient value: 0.500000\n\nCalibration completed\n\nClick 'Next' to continue");
    EXPECT_EQ(CoefficientReportText(2, {1.0F, -2.0F}),
              "1st coefficient: 1.000000 \n 2nd coefficient: -2.000000\n\nCalibration completed\n\nClick 'Next' to "
              "continue");
    EXPECT_EQ(CoefficientReportText(3, {1.0F, 2.0F, 3.0F, 4.0F}),
              "1st coefficient:\r\n  K1= 1.000000\n\r\n 2nd coefficient:\r\n  K2= 2.000000\n\r\n 3rd "
              "coefficient:\r\n  K3= 3.000000\n\r\n 4th coefficient:\r\n  K4= 4.000000\n\nCalibration "
              "completed\n\nClick 'Next' to continue");
    // The counts match the reports: type 3 has four coefficients, types 1 and 4 one each.
    EXPECT_EQ(CoefficientCount(1), 1);
    EXPECT_EQ(CoefficientCount(2), 2);
    EXPECT_EQ(CoefficientCount(3), 4);
    EXPECT_EQ(CoefficientCount(4), 1);
    EXPECT_EQ(CoefficientReadLabel(3), "(Type 3. Coefficient calculation)");

    // For type 1 the text names the input to measure; for type 2 only the "Possible reasons:" part
    // is checked.
    EXPECT_EQ(InvalidCoefficientText(1, 1.5F),
              "Invalid coefficient value 1.500000 \r\nClick 'Next' to continue\n\nCalibration coefficient does not "
              "meet the requirementsMeasure the signal at the Input 1 and check the correct connection of a signal "
              "source, then repeat the calibration");
    EXPECT_NE(InvalidCoefficientText(2, 1.5F).find("Possible reasons:"), std::string::npos);
}

TEST(CalibrationFunctions, TheMessagesAroundTheRunFollowModelAndType) {
    EXPECT_EQ(BeforeCalibrationText(Model::KQ01), "For calibration click 'OK'");
    EXPECT_EQ(BeforeCalibrationText(Model::KQ09).rfind("To store the calibration coefficients", 0), 0u);
    EXPECT_EQ(AfterCalibrationText(Model::KQ01, 2, "KQ-01"), "Switch off the power of the module for a few seconds");
    EXPECT_EQ(AfterCalibrationText(Model::KQ01, 4, "KQ-01"), AfterCalibrationText(Model::KQ01, 2, "KQ-01"));
    EXPECT_EQ(
        AfterCalibrationText(Model::KQ01, 3, "KQ-01").rfind("Switch off the power of the device KQ-01 and wait", 0),
        0u);
    EXPECT_EQ(AfterCalibrationText(Model::KQ09, 1, "KQ-09").rfind("Set the switch '3' under module front panel", 0),
              0u);
}

TEST(CalibrationFunctions, OutputCoefficientsSortedWithDigitalOutputsLeftOut) {
    // Outputs with no type or with digital in any letter case are left out, while "no data" stays.
    // Each kept output at index i gives K4 at coefficient index 2i and K20 at 2i+1: output 4 is
    // index 3, so 6 and 7.
    const Types types = {"4-20 mA", std::nullopt, "DIGITAL", "no data", "0-5 mA", "digital"};
    // The list is sorted by label, so every K20 entry precedes every K4 one ('2' sorts before
    // '4'), then by output number.
    EXPECT_EQ(OutputCoefficientList(types), (std::vector<OutputCoefficient>{
                                                {"K20 output 1", 1},
                                                {"K20 output 4", 7},
                                                {"K20 output 5", 9},
                                                {"K4  output 1", 0},
                                                {"K4  output 4", 6},
                                                {"K4  output 5", 8},
                                            }));
    // Six analog outputs give two coefficients each, twelve in all.
    EXPECT_EQ(OutputCoefficientList(Types(6, "4-20 mA")).size(), 12u);
    EXPECT_EQ(CalibratedOutputCount(Model::KQ02), 8);
    EXPECT_EQ(CalibratedOutputCount(Model::KQ03), 6);
}

TEST(CalibrationFunctions, SteppedCoefficientsStayWithinTheDacRange) {
    struct Case {
        int value;
        int amount;
        std::optional<int> result;
    };
    // Results must stay within 0 to 4095: 4090 + 10 = 4100 and 1 - 2 = -1 give none, while 4090 +
    // 5 = 4095 and 2 - 2 = 0 land exactly on the bounds.
    const Case cases[] = {
        {4090, 10, std::nullopt}, {4090, 5, 4095}, {1, -2, std::nullopt}, {2, -2, 0}, {100, -10, 90},
    };
    for (const Case& c : cases) EXPECT_EQ(SteppedCoefficient(c.value, c.amount), c.result) << c.value << c.amount;
}

TEST(CalibrationFunctions, TheTemporaryRecords) {
    Parameter coefficient;
    // The coefficient parameter is indexed, has attributes and carries the data index passed in, 5
    // here.
    MakeOutputCoefficientParameter(coefficient, 5);
    EXPECT_EQ(coefficient.name, "CLB.K");
    EXPECT_EQ(coefficient.type, "int");
    EXPECT_TRUE(coefficient.indexed);
    EXPECT_TRUE(coefficient.hasAttributes);
    EXPECT_EQ(coefficient.dataIndex, 5);

    Parameter drive;
    // The drive parameter holds its value as decimal text, 11 giving "11", and is not indexed.
    MakeDriveOutputParameter(drive, 11);
    EXPECT_EQ(drive.name, "CLB.I");
    EXPECT_EQ(drive.valueText, "11");
    EXPECT_FALSE(drive.indexed);

    Parameter leave;
    // The leave parameter is a void command with empty value text.
    MakeLeaveCalibrationParameter(leave);
    EXPECT_EQ(leave.name, "CLB.A");
    EXPECT_EQ(leave.type, "void");
    EXPECT_EQ(leave.valueText, "");
}

}  // namespace
}  // namespace vantor
