// vantorctl backup against a virtual line: every module found goes into the folder in
// both forms, the manifest lists them, and a module that fails leaves no files while
// the others are saved.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/sim_session.h"
#include "line/line_manifest.h"
#include "protocol/name_hash.h"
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
    // A virtual line of `modules` (MODEL@ADDRESS) logging its frames; its port.
    std::string serve(const std::vector<std::string>& modules) {
        log_ = path("line-" + std::to_string(++lines_) + ".log");
        std::vector<std::string> args{"--pty", "--log", log_};
        for (const std::string& module : modules) args.insert(args.end(), {"--module", module});
        sim_ = std::make_unique<test::BackgroundProgram>("vantor-sim", args);
        return sim_->readLine();
    }
    std::size_t requestCount() const { return test::loggedRequests(log_).size(); }
    std::vector<std::uint16_t> writesSince(std::size_t requests) const { return writesIn(log_, requests); }
    // The name hashes of the write requests in `log` after the first `requests`.
    static std::vector<std::uint16_t> writesIn(const std::string& log, std::size_t requests) {
        std::vector<std::uint16_t> written;
        const std::vector<ReceivedFrame> all = test::loggedRequests(log);
        for (std::size_t i = requests; i < all.size(); ++i)
            if (!all[i].requestBit()) written.push_back(all[i].hash);
        return written;
    }
    std::vector<std::string> filesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<test::BackgroundProgram> sim_;
    std::string log_;
    int lines_ = 0;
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

// Ctrl+C during a backup ends it as cancelled; the manifest keeps the modules saved
// before, and their files are whole.
TEST_F(LineBackup, AnInterruptedBackupKeepsTheManifestOfWhatWasDone) {
    const std::string port = serve({"KQ-16@3"});
    const std::string folder = path("line9");
    // Nothing answers above 3: the walk is still asking when the signal comes.
    test::BackgroundProgram backup("vantorctl", {"backup", "--port", port, "--from", "3", "--to", "255", folder});
    EXPECT_EQ(backup.readLine(), "3\tKQ-16\tsaved");
    EXPECT_EQ(backup.stop(SIGINT), 205);
    const std::string manifest = test::readWholeFile(folder + "/line.toml");
    EXPECT_EQ(count(manifest, "[[module]]"), 1u) << manifest;
    EXPECT_TRUE(contains(manifest, "saved = true")) << manifest;
    const ProgramRun compared =
        runProgram("vantorctl", {"compare", "--port", port, "--addr", "3", folder + "/3-KQ-16.vantor"});
    EXPECT_EQ(compared.out, "No difference found\n") << compared.err;
}

// The line vanishes during a backup (the port is gone): the backup ends there, says so
// and fails, and the manifest keeps the module saved before.
TEST_F(LineBackup, ALineThatVanishesEndsTheBackupWithTheReason) {
    const std::string port = serve({"KQ-16@3"});
    const std::string folder = path("gone");
    test::BackgroundProgram backup("vantorctl", {"backup", "--port", port, "--from", "3", "--to", "255", folder}, true);
    EXPECT_EQ(backup.readLine(), "3\tKQ-16\tsaved");
    sim_->stop();
    std::string last;
    for (std::string line = backup.readLine(); !line.empty(); line = backup.readLine()) last = line;
    EXPECT_TRUE(contains(last, "vantorctl backup: the line is gone: ")) << last;
    EXPECT_EQ(backup.stop(), 1);
    const std::string manifest = test::readWholeFile(folder + "/line.toml");
    EXPECT_EQ(count(manifest, "[[module]]"), 1u) << manifest;
    EXPECT_TRUE(contains(manifest, "saved = true")) << manifest;
}

// Two modules at one address answer together and their replies collide: that address
// is reported as unreadable, never taken for a module, and the others are served.
TEST_F(LineBackup, TwoModulesAtOneAddressAreToldAndTheOthersGoOn) {
    const std::string port = serve({"KQ-16@3", "KQ-08@3", "KQ-01@9"});
    const std::string unreadable = "3\t?\tanswers that cannot be read (two modules at one address?): ";
    ProgramRun run = runProgram("vantorctl", {"backup", "--port", port, "--to", "12", path("pair")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(run.out.starts_with(unreadable)) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n9\tKQ-01\tsaved\n")) << run.out;
    EXPECT_EQ(filesIn(path("pair")), (std::vector<std::string>{"9-KQ-01.toml", "9-KQ-01.vantor", "line.toml"}));
    EXPECT_TRUE(contains(test::readWholeFile(log_), "[from 3 KQ-16 and 3 KQ-08, collided]"));

    const std::size_t before = requestCount();
    run = runProgram("vantorctl", {"restore", "--changes", path("pair")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(run.out.starts_with(unreadable)) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n9\tKQ-01\trestored, nothing differed\n")) << run.out;
    EXPECT_TRUE(writesSince(before).empty());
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

// The line of three: a drift restored with --changes is exactly one write, and
// the audit is clean again; the network settings stay unless asked for; a module of
// another model at an address is never written.
TEST_F(LineBackup, RestoreWritesBackWhatDriftedAndNeverAnotherModel) {
    std::string port = serve({"KQ-16@3", "KQ-08@16", "KQ-01@40"});
    const std::string folder = path("line7");
    ASSERT_EQ(runProgram("vantorctl", {"backup", "--port", port, "--from", "1", "--to", "50", folder}).status, 0);
    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", port, "--addr", "3", "FLt:1", "0.75"}).status, 0);
    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", port, "--addr", "16", "bPS", "19200"}).status, 0);
    std::size_t before = requestCount();
    ProgramRun run = runProgram("vantorctl", {"restore", "--changes", folder});  // the manifest names the port
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "3\tKQ-16\trestored, 1 parameter written\n"
              "16\tKQ-08\trestored, nothing differed; network settings left as the module has them: bPS\n"
              "40\tKQ-01\trestored, nothing differed\n");
    EXPECT_EQ(writesSince(before), std::vector<std::uint16_t>{hash_name("FLt")});
    run = runProgram("vantorctl", {"audit", folder});
    EXPECT_EQ(run.out, "16\tKQ-08\tbPS\t9600\t19200\n");

    before = requestCount();
    run = runProgram("vantorctl", {"restore", "--changes", "--network", "--only", "16", folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "16\tKQ-08\trestored, 1 parameter written; the module answers at 9600 8N1, address 16\n");
    EXPECT_EQ(writesSince(before), (std::vector<std::uint16_t>{hash_name("bPS"), hash_name("APLY")}));
    EXPECT_EQ(runProgram("vantorctl", {"audit", folder}).status, 0);

    // A KQ-08 where the KQ-16 was; the KQ-01 is gone.
    port = serve({"KQ-08@3", "KQ-08@16"});
    before = requestCount();
    run = runProgram("vantorctl", {"restore", "--port", port, folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.out.starts_with("3\tKQ-08\tskipped: the module is a KQ-08, its backup a KQ-16; nothing written\n"
                            "16\tKQ-08\trestored, "))
        << run.out;
    EXPECT_TRUE(contains(run.out, "\n40\tKQ-01\tmissing from the line\n")) << run.out;
    for (const ReceivedFrame& frame : test::loggedRequests(log_))
        EXPECT_FALSE(!frame.requestBit() && frame.address(8) < 16) << "a write reached the KQ-08 at 3";

    EXPECT_EQ(runProgram("vantorctl", {"restore", "--only", "7", folder}).err,
              "vantorctl restore: no backup lists a module at address 7\n");
}

// A manifest edited by hand: files swapped between modules are never written to the
// wrong model, a file gone is told, and a path out of the folder is refused.
TEST_F(LineBackup, AHandEditedManifestNeverWritesTheWrongModule) {
    const std::string port = serve({"KQ-16@3", "KQ-08@16"});
    const std::string folder = path("line8");
    ASSERT_EQ(runProgram("vantorctl", {"backup", "--port", port, "--from", "2", "--to", "17", folder}).status, 0);
    std::string manifest = test::readWholeFile(folder + "/line.toml");
    const std::string ownFiles = "files = [ \"3-KQ-16.vantor\", \"3-KQ-16.toml\" ]";
    ASSERT_TRUE(contains(manifest, ownFiles)) << manifest;
    manifest.replace(manifest.find(ownFiles), ownFiles.size(), "files = [ \"16-KQ-08.vantor\" ]");
    writeFile("line8/line.toml", manifest);
    std::filesystem::remove(folder + "/16-KQ-08.toml");
    std::filesystem::remove(folder + "/16-KQ-08.vantor");

    const std::size_t before = requestCount();
    ProgramRun run = runProgram("vantorctl", {"restore", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "3\tKQ-16\tthe backup 16-KQ-08.vantor cannot be read\n"
              "16\tKQ-08\tthe backup 16-KQ-08.vantor cannot be read\n");
    EXPECT_TRUE(writesSince(before).empty());

    ASSERT_EQ(runProgram("vantorctl", {"save", "--port", port, "--addr", "16", folder + "/16-KQ-08.vantor"}).status, 0);
    run = runProgram("vantorctl", {"restore", "--only", "3", folder});
    EXPECT_EQ(run.out,
              "3\tKQ-16\tskipped: the backup 16-KQ-08.vantor holds a configuration of KQ-08, the module is a "
              "KQ-16; nothing written\n");
    EXPECT_TRUE(writesSince(before).empty());

    const std::string swapped = "\"16-KQ-08.vantor\" ]";
    manifest.replace(manifest.find(swapped), swapped.size(), "\"../elsewhere.vantor\" ]");
    writeFile("line8/line.toml", manifest);
    run = runProgram("vantorctl", {"restore", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "\"../elsewhere.vantor\" is not the name of a file beside the manifest")) << run.err;
}

// Two lines in one run: each restored on its own port, their reports one after the other.
TEST_F(LineBackup, TwoLinesAreRestoredInOneRun) {
    const std::string first = serve({"KQ-16@3"});
    const auto firstSim = std::move(sim_);
    const std::string firstLog = log_;
    const std::string second = serve({"KQ-08@5"});
    ASSERT_EQ(runProgram("vantorctl", {"backup", "--port", first, "--to", "4", path("a")}).status, 0);
    ASSERT_EQ(runProgram("vantorctl", {"backup", "--port", second, "--to", "6", path("b")}).status, 0);
    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", first, "--addr", "3", "FLt:0", "2"}).status, 0);
    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", second, "--addr", "5", "FLt", "2"}).status, 0);

    const std::size_t firstBefore = test::loggedRequests(firstLog).size(), secondBefore = requestCount();
    const ProgramRun run = runProgram("vantorctl", {"restore", "--changes", path("a"), path("b")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "# line " + first + "\n3\tKQ-16\trestored, 1 parameter written\n# line " + second +
                           "\n5\tKQ-08\trestored, 1 parameter written\n");
    EXPECT_EQ(writesIn(firstLog, firstBefore), std::vector<std::uint16_t>{hash_name("FLt")});
    EXPECT_EQ(writesSince(secondBefore), std::vector<std::uint16_t>{hash_name("FLt")});
    EXPECT_EQ(runProgram("vantorctl", {"audit", path("a"), path("b")}).status, 0);
}

// --port given twice: find and backup walk both lines, the backup puts each into a
// folder named after its port, and audit and restore of the one folder take both.
TEST_F(LineBackup, SeveralPortsAreBackedUpALineAFolder) {
    const std::string first = serve({"KQ-16@3"});
    const auto firstSim = std::move(sim_);
    const std::string second = serve({"KQ-08@5", "KQ-01@9"});

    ProgramRun run = runProgram("vantorctl", {"find", "--port", first, "--port", second, "--to", "12"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "# line " + first + "\n3\tKQ-16\t1.0\n# line " + second + "\n5\tKQ-08\t1.0\n9\tKQ-01\t1.0\n");

    run = runProgram("vantorctl", {"backup", "--port", first, "--port", second, "--to", "12", path("lines")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string firstFolder = path("lines/" + LineFolderName(first));
    const std::string secondFolder = path("lines/" + LineFolderName(second));
    EXPECT_EQ(filesIn(firstFolder), (std::vector<std::string>{"3-KQ-16.toml", "3-KQ-16.vantor", "line.toml"}));
    EXPECT_EQ(filesIn(secondFolder), (std::vector<std::string>{"5-KQ-08.toml", "5-KQ-08.vantor", "9-KQ-01.toml",
                                                               "9-KQ-01.vantor", "line.toml"}));

    ASSERT_EQ(runProgram("vantorctl", {"set", "--port", second, "--addr", "5", "FLt", "2"}).status, 0);
    run = runProgram("vantorctl", {"audit", path("lines")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(contains(run.out, "5\tKQ-08\tFLt\t")) << run.out;
    const std::size_t before = requestCount();
    run = runProgram("vantorctl", {"restore", "--changes", path("lines")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(writesSince(before), std::vector<std::uint16_t>{hash_name("FLt")});
    EXPECT_EQ(runProgram("vantorctl", {"audit", firstFolder, secondFolder}).status, 0);

    run = runProgram("vantorctl", {"audit", "--port", first, "--port", second, path("lines")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.err, "--port is given more than once")) << run.err;
}

}  // namespace
}  // namespace vantor
