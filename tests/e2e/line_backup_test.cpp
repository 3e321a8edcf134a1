// vantorctl backup against a virtual line: every module found goes into the folder in
// both forms, the manifest lists them, and a module that fails leaves no files while
// the others are saved.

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

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

class LineBackup : public test::TemporaryFolderTest {
protected:
    std::string serve(const std::vector<std::string>& modules) {
        std::vector<std::string> args{"--pty"};
        for (const std::string& module : modules) args.insert(args.end(), {"--module", module});
        sim_ = std::make_unique<test::BackgroundProgram>("vantor-sim", args);
        return sim_->readLine();
    }
    std::vector<std::string> filesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<test::BackgroundProgram> sim_;
};

TEST_F(LineBackup, EveryModuleInBothFormsAndAManifest) {
    const std::string port = serve({"KQ-16@3", "KQ-08@8", "KQ-01@10"});
    const std::string folder = path("line4");
    const ProgramRun run = runProgram("vantorctl", {"backup", "--port", port, "--from", "2", "--to", "10", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3\tKQ-16\tsaved\n8\tKQ-08\tsaved\n10\tKQ-01\tsaved\n");
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{"10-KQ-01.toml", "10-KQ-01.vantor", "3-KQ-16.toml", "3-KQ-16.vantor",
                                        "8-KQ-08.toml", "8-KQ-08.vantor", "line.toml"}));
    const std::string manifest = test::readWholeFile(folder + "/line.toml");
    EXPECT_TRUE(contains(manifest, "[line]\naddress_bits = 8\nbaud = 9600\n")) << manifest;
    EXPECT_TRUE(contains(manifest, "port = \"" + port + "\"")) << manifest;
    EXPECT_EQ(count(manifest, "[[module]]"), 3u);
    EXPECT_EQ(count(manifest, "saved = true"), 3u);
    EXPECT_TRUE(
        contains(manifest, "address = 8\ncatalogue_index = 7\nfiles = [ \"8-KQ-08.vantor\", \"8-KQ-08.toml\" ]"))
        << manifest;

    // Each text is its module's configuration.
    for (const auto& [address, file] : {std::pair{"3", "3-KQ-16.toml"}, std::pair{"10", "10-KQ-01.toml"}}) {
        const ProgramRun compared =
            runProgram("vantorctl", {"compare", "--port", port, "--addr", address, folder + "/" + file});
        EXPECT_EQ(compared.out, "No difference found\n") << file << compared.err;
    }
}

TEST_F(LineBackup, AModuleThatFailsLeavesNoFilesAndTheOthersAreSaved) {
    // Every module hears every frame of the line: the KQ-08 goes deaf during its own read.
    const std::string port = serve({"KQ-08@3/deaf-after=12", "KQ-16@8"});
    const std::string folder = path("line5");
    const ProgramRun run = runProgram("vantorctl", {"backup", "--port", port, "--from", "3", "--to", "8", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with("3\tKQ-08\t")) << run.out;
    EXPECT_TRUE(contains(run.out, " parameters not read\n8\tKQ-16\tsaved\n")) << run.out;
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"8-KQ-16.toml", "8-KQ-16.vantor", "line.toml"}));
    const std::string manifest = test::readWholeFile(folder + "/line.toml");
    EXPECT_EQ(count(manifest, "saved = false"), 1u) << manifest;
    EXPECT_TRUE(contains(manifest, "files = []")) << manifest;

    writeFile("taken", "a file where the folder should be");
    const ProgramRun refused = runProgram("vantorctl", {"backup", "--port", port, path("taken")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, path("taken") + "/line.toml: ")) << refused.err;
}

// A backed-up line audited: a value changed in one module is the one drift, set back
// there is none; a module of another model at an address, a module gone and one
// added are each told.
TEST_F(LineBackup, TheAuditReportsExactlyWhatDriftedSinceTheBackup) {
    std::string port = serve({"KQ-16@3", "KQ-08@8"});
    const std::string folder = path("line6");
    ASSERT_EQ(runProgram("vantorctl", {"backup", "--port", port, "--from", "3", "--to", "12", folder}).status, 0);
    ProgramRun run = runProgram("vantorctl", {"audit", "--port", port, folder});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");

    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", port, "--addr", "3", "FLt:1", "0.75"}).status, 0);
    run = runProgram("vantorctl", {"audit", "--port", port, folder});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "3\tKQ-16\tFLt:1\t0.500\t0.750\n");

    port = serve({"KQ-08@3", "KQ-16@12"});
    run = runProgram("vantorctl", {"audit", "--port", port, folder});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "3\tKQ-08\tthe backup holds a KQ-16\n8\tKQ-08\tmissing from the line\n12\tKQ-16\tnot in the backup\n");

    writeFile("line6/line.toml", "[line]\nbaud = 9600\n");
    run = runProgram("vantorctl", {"audit", "--port", port, folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "line.toml: line 1: \"")) << run.err;
    EXPECT_TRUE(contains(run.err, "\" needs a number from ")) << run.err;
}

}  // namespace
}  // namespace vantor
