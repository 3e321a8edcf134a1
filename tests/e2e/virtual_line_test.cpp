// vantor-sim serving a line of several modules, as an RS-485 bus carries them: each
// answers what is addressed to it, with its own faults, and the frame log names the
// module that answered.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace vantor {
namespace {

using test::ProgramRun;
using test::runProgram;

class VirtualLine : public ::testing::Test {
protected:
    ~VirtualLine() override { std::filesystem::remove(log_); }

    // The line of `modules` ("MODEL@ADDRESS[/FAULTS]"); its port.
    std::string serve(const std::vector<std::string>& modules) {
        std::vector<std::string> args{"--pty", "--log", log_};
        for (const std::string& module : modules) args.insert(args.end(), {"--module", module});
        sim_ = std::make_unique<test::BackgroundProgram>("vantor-sim", args);
        return sim_->readLine();
    }
    bool logged(const std::string& part) const { return test::readWholeFile(log_).find(part) != std::string::npos; }

    const std::string log_ = test::temporaryPath("virtual-line.log");
    std::unique_ptr<test::BackgroundProgram> sim_;
};

// A module takes the addresses of its channels too (a KQ-16 at 3 answers up to 6), as
// on a real line: the modules stand apart.
TEST_F(VirtualLine, FindListsEveryModuleAndEachAnswersForItself) {
    const std::string port = serve({"KQ-16@3", "KQ-08@8", "KQ-01@10"});
    ProgramRun run = runProgram("vantorctl", {"find", "--port", port, "--from", "2", "--to", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3\tKQ-16\t1.0\n8\tKQ-08\t1.0\n10\tKQ-01\t1.0\n");

    run = runProgram("vantorctl", {"get", "--port", port, "--addr", "10", "dev"});
    EXPECT_EQ(run.out, "dev\tKQ-01\n") << run.err;
    EXPECT_TRUE(logged("  [from 10 KQ-01]"));
    EXPECT_TRUE(logged("  [from 3 KQ-16]"));
}

TEST_F(VirtualLine, AModulesOwnFaultLeavesTheOthersAnswering) {
    const std::string port = serve({"KQ-16@3/drop=1", "KQ-08@8"});
    const ProgramRun run = runProgram("vantorctl", {"find", "--port", port, "--from", "3", "--to", "8"});
    EXPECT_EQ(run.out, "8\tKQ-08\t1.0\n") << run.err;
    EXPECT_FALSE(logged("[from 3 KQ-16]"));
}

}  // namespace
}  // namespace vantor
