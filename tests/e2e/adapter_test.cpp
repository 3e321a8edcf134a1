// The adapters engineers carry, as vantor-sim emulates them: a two-wire converter that
// hands every request back before the reply, and a USB chip that passes characters on
// in chunks. Through them vantorctl reads exactly what it reads through a perfect one,
// and identification, connection recovery and the scan work.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace vantor {
namespace {

using test::BackgroundProgram;
using test::ProgramRun;
using test::runProgram;

constexpr const char* kLargestTree = "12";

// The whole tree of the largest model read through the adapter `adapter` at `baud`.
ProgramRun readThrough(const std::vector<std::string>& adapter, const std::string& baud) {
    std::vector<std::string> args{"--model", kLargestTree, "--pty", "--baud", baud};
    args.insert(args.end(), adapter.begin(), adapter.end());
    BackgroundProgram sim("vantor-sim", args);
    const std::string port = sim.readLine();
    return runProgram("vantorctl", {"read", "--port", port, "--baud", baud});
}

class EchoingAdapter : public ::testing::TestWithParam<const char*> {};

TEST_P(EchoingAdapter, ReadsExactlyWhatAPerfectAdapterReads) {
    const ProgramRun perfect = readThrough({}, GetParam());
    ASSERT_EQ(perfect.status, 0) << perfect.err;
    ASSERT_GT(perfect.out.size(), 1000u);
    const ProgramRun echoed = readThrough({"--echo"}, GetParam());
    EXPECT_EQ(echoed.status, 0) << echoed.err;
    EXPECT_EQ(echoed.out, perfect.out);
}

INSTANTIATE_TEST_SUITE_P(AtBothEndsOfTheRates, EchoingAdapter, ::testing::Values("9600", "115200"));

// Identification, a write read back, the scan, and the recovery of a module that
// sleeps in each foreign protocol: the echo of every request is skipped, the trace
// shows it as such.
TEST(EchoingAdapterLine, EveryWayOfReachingTheModuleWorks) {
    {
        BackgroundProgram sim("vantor-sim", {"--model", "KQ-16", "--pty", "--echo"});
        const std::string port = sim.readLine();
        ProgramRun run = runProgram("vantorctl", {"identify", "--port", port});
        EXPECT_EQ(run.out, "Device  kq-15\nFirmware  1.0\nModel: KQ-16 (14)\n") << run.err;
        run = runProgram("vantorctl", {"set", "--port", port, "--trace", "FLt:1", "2.5"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("echo   40 20 00 00 00 01  the adapter handed the request back; skipped"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(runProgram("vantorctl", {"get", "--port", port, "FLt:1"}).out, "FLt:1\t2.500\n");
        run = runProgram("vantorctl", {"scan", "--port", port});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Connection established"), std::string::npos) << run.out;
    }
    for (const char* foreign : {"rtu", "ascii", "dcon"}) {
        SCOPED_TRACE(foreign);
        BackgroundProgram sim("vantor-sim", {"--model", "KQ-16", "--pty", "--echo", "--foreign", foreign});
        const std::string port = sim.readLine();
        const ProgramRun run = runProgram("vantorctl", {"check", "--port", port});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Connection established\nModel: KQ-16 (14)\n");
    }
}

// A USB chip's latency timer at its usual 16 ms on a timed line: slower, the same values.
TEST(LatencyTimer, ChunksLeaveTheValuesAsTheyAre) {
    const ProgramRun perfect = readThrough({"--wire-time"}, "115200");
    ASSERT_EQ(perfect.status, 0) << perfect.err;
    const ProgramRun chunked = readThrough({"--wire-time", "--latency", "16"}, "115200");
    EXPECT_EQ(chunked.status, 0) << chunked.err;
    EXPECT_EQ(chunked.out, perfect.out);
}

}  // namespace
}  // namespace vantor
