/*
 * Tests how the program decides to start from its parsed options, the file name and whether that
 * file has content. It also checks the exit code given when a write job ends because its file is
 * missing, and what FileHasContent counts as content.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/command_line_info.h"
#include "document/start_command.h"
#include "platform/run_outcome.h"
#include "support/temporary_folder.h"

namespace vantor {
namespace {

// Turns the enumeration into readable names so a failing comparison prints them; "?" covers any
// value outside the switch.
const char* nameOf(StartCommand command) {
    switch (command) {
    case StartCommand::NewDocument: return "new document";
    case StartCommand::OpenFile: return "open the file";
    case StartCommand::NewDocumentWithFilePath: return "new document with the file's path";
    case StartCommand::EndWriteFileMissing: return "end";
    }
    return "?";
}

TEST(StartCommand, DecisionTable) {
    const struct {
        const char* options;
        const char* file;
        bool fileHasContent;
        StartCommand expected;
    } cases[] = {
        {"", "", false, StartCommand::NewDocument},
        {"", "a.vantor", true, StartCommand::OpenFile},
        {"", "a.vantor", false, StartCommand::NewDocumentWithFilePath},
        {"/close", "a.vantor", false, StartCommand::NewDocumentWithFilePath},
        // A read job only writes its file, whatever is there.
        {"/read", "a.vantor", true, StartCommand::NewDocument},
        {"/read", "a.vantor", false, StartCommand::NewDocument},
        {"/read/write", "a.vantor", false, StartCommand::NewDocument},
        {"/write", "a.vantor", true, StartCommand::OpenFile},
        {"/write", "a.vantor", false, StartCommand::EndWriteFileMissing},
        {"/write", "", false, StartCommand::EndWriteFileMissing},
    };
    for (const auto& c : cases) {
        CommandLineSettings settings;
        std::string file;
        std::string log;
        // Fresh settings for each case, parsed from its option string alone.
        CmyCommandLineInfo(settings, file, log).ParseParam(c.options);
        EXPECT_STREQ(nameOf(DecideStartCommand(settings, c.file, c.fileHasContent)), nameOf(c.expected))
            << c.options << " " << c.file << " " << c.fileHasContent;
    }
}

TEST(StartCommand, EndingAWriteJobWithoutItsFileGivesExitCode200) {
    // A fresh outcome exits with 0, and a missing write file alone gives 200.
    RunOutcome state;
    EXPECT_EQ(state.exitCode(), 0);
    state.setResultBit(kResultWriteFileMissing);
    EXPECT_EQ(state.exitCode(), 200);
    RunOutcome failed;
    failed.setResultBit(kResultDeviceError);
    failed.setResultBit(kResultNoAnswer);
    // Two result bits together give one combined code, here 202.
    EXPECT_EQ(failed.exitCode(), 202);
}

using StartFile = test::TemporaryFolderTest;

// A missing file, an empty file and a folder all count as having no content; a single byte is
// enough.
TEST_F(StartFile, OnlyAFileWithContentCounts) {
    writeFile("empty.vantor", "");
    writeFile("full.vantor", "x");
    EXPECT_FALSE(FileHasContent(path("missing.vantor")));
    EXPECT_FALSE(FileHasContent(path("empty.vantor")));
    EXPECT_FALSE(FileHasContent(folder_.string()));
    EXPECT_TRUE(FileHasContent(path("full.vantor")));
}

}  // namespace
}  // namespace vantor
