// vantorctl hash, frame and ports, run as a user runs them.

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace vantor {
namespace {

using CliRun = test::ProgramRun;

// Runs the real vantorctl binary and returns its exit status, standard output and standard error.
CliRun vantorctl(const std::vector<std::string>& args) { return test::runProgram("vantorctl", args); }

TEST(CliHash, OneLinePerNameWithTheNameAsGiven) {
    // The names are printed exactly as given, while "Addr" and "addr" hash alike, so case does not
    // matter. An empty name still gets a line of its own with an empty name.
    const CliRun run = vantorctl({"hash", "n.Err", "APLY", "INIT", "M.s.t.r.", "CHAr", "JuRD", "Addr", "addr", ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "n.Err\t0x0233\nAPLY\t0x8403\nINIT\t0x00E9\nM.s.t.r.\t0x5EA0\nCHAr\t0x3628\n"
              "JuRD\t0xBEAC\nAddr\t0x9F62\naddr\t0x9F62\n\t0x0000\n");
    EXPECT_EQ(run.err, "");
}

// "--read" gives the same frame as no option, and "--data" accepts hex with or without spaces.
// Options may also come after the name, as the last case shows.
TEST(CliFrame, RequestFramesAsTheyGoOnTheLine) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"Addr"}, "#HGHGPVMIRPTK"},
        {{"--read", "Addr"}, "#HGHGPVMIRPTK"},
        {{"--alen", "11", "--addr", "1000", "Addr"}, "#NTHGPVMIOPNV"},
        {{"--data", "00 10", "Addr"}, "#HGGIPVMIGGHGNKVO"},
        {{"--data", "0010", "Addr"}, "#HGGIPVMIGGHGNKVO"},
        {{"--addr", "3", "--offset", "-1", "Addr"}, "#VVHGPVMILLGH"},
        {{"--addr", "16", "--offset", "3", "Addr"}, "#HJHGPVMIVMTM"},
        {{"--index", "3", "Addr"}, "#HGHIPVMIGGGJNPUK"},
        {{"Addr", "--data", "0010", "--index", "3"}, "#HGGKPVMIGGHGGGGJVKKJ"},
    };
    for (const auto& c : cases) {
        // Puts the "frame" command in front of the case's own arguments.
        const CliRun run = vantorctl([&] {
            std::vector<std::string> args{"frame"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            return args;
        }());
        EXPECT_EQ(run.status, 0) << c.line << run.err;
        EXPECT_EQ(run.out, c.line + "\n");
        EXPECT_EQ(run.err, "") << c.line;
    }
}

// Every usage error exits with status 2 and prints nothing on standard output. Standard error
// opens with the command, the reason and a usage line. With the default 8-bit address, 256 is out
// of range even though --addr parses up to 2047. The offset is added before the range check, so
// 2047+1 fails. Thirty zeros are 15 bytes, which are refused once --index is added.
TEST(CliFrame, BadArgumentsAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"frame"}, "no parameter name given"},
        {{"frame", "--data", "0G", "Addr"}, "not hex bytes: '0G'"},
        {{"frame", "--data", "001", "Addr"}, "not hex bytes: '001'"},
        {{"frame", "--bogus", "Addr"}, "unknown option '--bogus'"},
        {{"frame", "Addr", "INIT"}, "more than one name: 'Addr' and 'INIT'"},
        {{"frame", "--alen", "9", "Addr"}, "--alen must be 8 or 11"},
        {{"frame", "--addr", "x1", "Addr"}, "--addr takes a whole number from 0 to 2047, not 'x1'"},
        {{"frame", "--addr", "256", "Addr"}, "address 256 is outside 0..255"},
        {{"frame", "--alen", "11", "--addr", "2047", "--offset", "1", "Addr"}, "address 2048 is outside 0..2047"},
        {{"frame", "--read", "--data", "00", "Addr"}, "--read and --data exclude each other"},
        {{"frame", "--index", "65536", "Addr"}, "--index takes a whole number from 0 to 65535, not '65536'"},
        {{"frame", "--data", std::string(30, '0'), "--index", "1", "Addr"}, "at most 15 data bytes fit in a frame"},
        {{"frame", "Addr", "--addr"}, "--addr needs a value"},
        {{"hash"}, "no name given"},
        {{"ports", "extra"}, "unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        const CliRun run = vantorctl(c.args);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        // Built from the first argument, so the "hash" and "ports" errors name their own command.
        const std::string head =
            "vantorctl " + c.args.front() + ": " + c.reason + "\nusage: vantorctl " + c.args.front();
        EXPECT_EQ(run.err.substr(0, head.size()), head);
    }
}

TEST(CliProtocol, HelpOfEachCommand) {
    for (const std::string command : {"hash", "frame", "ports"}) {
        const CliRun run = vantorctl({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        // An rfind at position 0 that returns 0 is a prefix test: the help text must begin with
        // that command's usage line.
        EXPECT_EQ(run.out.rfind("usage: vantorctl " + command, 0), 0u) << run.out;
    }
}

// Which ports a machine has is its own affair; whatever they are, each is printed as the
// path of a character device on a line of its own, never twice, with the adapter's name
// and what is known of it after two TABs.
TEST(CliPorts, OneDevicePathPerLine) {
    const CliRun run = vantorctl({"ports"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // A machine without serial ports may print nothing; otherwise the last line must end in a
    // newline.
    if (!run.out.empty()) {
        EXPECT_EQ(run.out.back(), '\n');
    }
    std::set<std::string> seen;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        const std::string path = line.substr(0, line.find('\t'));
        EXPECT_EQ(path.rfind("/dev/", 0), 0u) << line;
        EXPECT_TRUE(std::filesystem::is_character_file(path)) << line;
        // The set's insert returns false as its second member when the path has already been
        // printed.
        EXPECT_TRUE(seen.insert(path).second) << "twice: " << line;
    }
}

}  // namespace
}  // namespace vantor
