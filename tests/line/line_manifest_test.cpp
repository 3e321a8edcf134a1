// The manifest of a line's backup as a person may have edited it, and where the
// backups of several lines lie.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "line/line_manifest.h"
#include "support/temporary_folder.h"

namespace vantor {
namespace {

// A valid [line] table. Each refusal case below changes one value in it or appends a [[module]]
// table, so the only fault is the one that case names.
constexpr const char* kLine =
    "[line]\nport = \"/dev/ttyUSB0\"\nbaud = 9600\ndata_bits = 8\nparity = \"even\"\nstop_bits = 1\n"
    "address_bits = 8\nfrom = 1\nto = 50\ntime = \"2026-12-13T21:20:09Z\"\n";

TEST(LineManifest, WhatABackupStoresIsReadBack) {
    LineManifest manifest;
    manifest.line.portPath = "tcp://10.0.0.5:4001";
    manifest.line.baudRate = 115200;
    manifest.line.parityCode = kParityCodeOdd;
    manifest.line.stopBits = 2;
    manifest.line.addressLength = 11;
    manifest.from = 3;
    manifest.to = 1500;
    manifest.time = "2026-12-14T04:00:00Z";
    // The network name holds double quotes, so storing must escape them for the round trip to
    // match. The second module carries -1 and empty fields, to show that absent values come back
    // as well.
    manifest.modules.push_back(
        {1200, 7, "KQ-08", "1.0", "Pump \"east\"", {"1200-KQ-08.vantor", "1200-KQ-08.toml"}, true, "saved"});
    manifest.modules.push_back({1300, -1, "unknown (XY)", "", "", {}, false, "no description of the model"});

    std::string problem;
    // The stored text is fed straight back in, so every field must survive being written and
    // parsed.
    const std::optional<LineManifest> read = ReadLineManifest(StoreLineManifest(manifest), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->line.portPath, manifest.line.portPath);
    EXPECT_EQ(read->line.baudRate, 115200u);
    EXPECT_EQ(read->line.parityCode, kParityCodeOdd);
    EXPECT_EQ(read->line.stopBits, 2u);
    EXPECT_EQ(read->line.addressLength, 11);
    EXPECT_EQ(read->from, 3);
    EXPECT_EQ(read->to, 1500);
    EXPECT_EQ(read->time, manifest.time);
    ASSERT_EQ(read->modules.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ManifestModule &want = manifest.modules[i], &got = read->modules[i];
        EXPECT_EQ(got.address, want.address);
        EXPECT_EQ(got.model, want.model);
        EXPECT_EQ(got.modelText, want.modelText);
        EXPECT_EQ(got.networkName, want.networkName);
        EXPECT_EQ(got.files, want.files);
        EXPECT_EQ(got.saved, want.saved);
        EXPECT_EQ(got.result, want.result);
    }
    // fileOfForm picks the text-form file from the module's list, here the .toml one, not simply
    // the first entry.
    EXPECT_EQ(read->modules[0].fileOfForm(ConfigurationForm::Text), "1200-KQ-08.toml");
}

// A hand-edited manifest is refused with the line at fault, never half taken: above all
// a file name that would lead out of the backup's folder.
TEST(LineManifest, AWrongManifestIsRefusedWithTheReason) {
    const struct {
        std::string text, problem;
    } cases[] = {
        {"[line\n", "line 1: "},
        {"[module]\naddress = 3\n", "no [line] table"},
        {std::string(kLine).replace(std::string(kLine).find("9600"), 4, "0"), "\"baud\" needs a number from 1"},
        {std::string(kLine).replace(std::string(kLine).find("even"), 4, "mark"), "\"parity\" is none, even or odd"},
        {std::string(kLine) + "[[module]]\naddress = 4000\n", "\"address\" needs a number from 0 to 2047"},
        {std::string(kLine) + "[[module]]\naddress = 3\ncatalogue_index = 999\n", "\"catalogue_index\" needs"},
        {std::string(kLine) + "[[module]]\naddress = 3\nfiles = [\"../../etc/passwd\"]\n",
         "\"../../etc/passwd\" is not the name of a file beside the manifest"},
        {std::string(kLine) + "[[module]]\naddress = 3\nfiles = [\"..\"]\n", "\"..\" is not the name of a file"},
    };
    for (const auto& wrong : cases) {
        std::string problem;
        // Any fault gives an empty optional, never a partly filled manifest.
        EXPECT_FALSE(ReadLineManifest(wrong.text, problem)) << wrong.text;
        // Only a fragment of the message is matched, using find, so the rest of the wording may
        // change.
        EXPECT_NE(problem.find(wrong.problem), std::string::npos) << problem << "\nfor\n" << wrong.text;
    }
}

TEST(LineManifest, EachPortGivesAFolderNameOfItsOwnThatStaysInside) {
    const struct {
        const char *port, *folder;
    } cases[] = {
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"/dev/pts/3", "pts_3"},
        {"tcp://10.0.0.5:4001", "tcp_10_0_0_5_4001"},
        {"rfc2217://line-a:2217", "rfc2217_line-a_2217"},
        {"../..", "line"},
        {"/", "line"},
    };
    // The /dev/ prefix is dropped. Each run of separators or dots becomes one underscore, and
    // hyphens are kept. When nothing usable is left, as with "../.." and "/", the name is "line",
    // so no folder name can climb out of the backup folder.
    for (const auto& line : cases) EXPECT_EQ(LineFolderName(line.port), line.folder) << line.port;
}

class LineFolders : public test::TemporaryFolderTest {};

TEST_F(LineFolders, AFolderHoldsOneLineOrOneLinePerSubfolder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder_ / "one");
    writeFile("one/line.toml", kLine);
    // A folder with line.toml directly inside it holds one line and is returned itself.
    EXPECT_EQ(LineBackupFolders(folder_ / "one"), std::vector<fs::path>{folder_ / "one"});

    for (const char* line : {"several/ttyUSB1", "several/pts_0", "several/notes"})
        fs::create_directories(folder_ / line);
    writeFile("several/ttyUSB1/line.toml", kLine);
    writeFile("several/pts_0/line.toml", kLine);
    // Subfolders holding a line.toml are listed sorted by name. notes has none and is left out.
    EXPECT_EQ(LineBackupFolders(folder_ / "several"),
              (std::vector<fs::path>{folder_ / "several/pts_0", folder_ / "several/ttyUSB1"}));

    EXPECT_TRUE(LineBackupFolders(folder_ / "several/notes").empty());
    // A folder with no line.toml, in itself or in a subfolder, and a folder that does not exist
    // both give an empty list, not an error.
    EXPECT_TRUE(LineBackupFolders(folder_ / "absent").empty());
}

}  // namespace
}  // namespace vantor
