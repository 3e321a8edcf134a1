// The text form of a configuration end to end: vantorctl against vantor-sim saves it,
// a person edits it, the change alone goes to the module; a text with a bad line
// writes nothing; export and import turn one form into the other.

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "e2e/sim_session.h"
#include "protocol/name_hash.h"

namespace vantor {
namespace {

using test::ProgramRun;
using test::runProgram;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets its own folder holding a text form (.toml) and a binary form (.vantor); the
// destructor removes the folder with everything in it.
class TextForm : public test::SimSession {
protected:
    TextForm() : folder_(test::temporaryPath("text-form")), text_(folder_ + "/a.toml"), binary_(folder_ + "/a.vantor") {
        std::filesystem::create_directories(folder_);
    }
    ~TextForm() override { std::filesystem::remove_all(folder_); }
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // content is on disk before the next command reads it.
    static void write(const std::string& path, const std::string& content) { std::ofstream(path) << content; }

    // The names of the parameters the module was asked to take a value, in order.
    std::vector<std::uint16_t> writtenSince(std::size_t frames) const {
        // Only frames from index `frames` on are counted, so callers record requestFrames().size()
        // before running the command they want to check.
        std::vector<std::uint16_t> written;
        const std::vector<ReceivedFrame> all = requestFrames();
        for (std::size_t i = frames; i < all.size(); ++i)
            if (!all[i].requestBit()) written.push_back(all[i].hash);  // a read has the request bit
        return written;
    }

    const std::string folder_, text_, binary_;
};

TEST_F(TextForm, OneEditedLineIsTheOneDifferenceAndTheOneWrite) {
    ASSERT_EQ(ctl("save", {text_}).status, 0);
    ASSERT_EQ(ctl("save", {binary_}).status, 0);
    std::string text = test::readWholeFile(text_);
    ASSERT_TRUE(contains(text, "\n\"FLt:1\" = \"0.500\" ")) << text;
    // The leading newline anchors the match to the start of a line, so only the value of FLt:1
    // changes from 0.500 to 0.750.
    write(text_, std::regex_replace(text, std::regex("\n\"FLt:1\" = \"0.500\""), "\n\"FLt:1\" = \"0.750\""));

    ProgramRun run = runProgram("vantorctl", {"diff", binary_, text_});
    // diff exits with 1 when the two files differ, here by that one value.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "Input 2 / FLt:1\t0.500\t0.750\n");

    const std::size_t before = requestFrames().size();
    run = ctl("load", {"--changes", text_});
    ASSERT_EQ(run.status, 0) << run.err;
    // With --changes, only the value that differs from the module is written: a single write to
    // FLt.
    EXPECT_EQ(writtenSince(before), std::vector<std::uint16_t>{hash_name("FLt")});

    run = ctl("compare", {text_});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "No difference found\n");
    EXPECT_EQ(ctl("get", {"FLt:1"}).out, "FLt:1\t0.750\n");
}

TEST_F(TextForm, AHandWrittenTextWithOneBadValueIsRefusedWithItsLineAndNothingIsWritten) {
    write(text_, R"(# Line 4, after the pump was replaced

[vantor]
model = "KQ-16"

["Network parameters"]
"Rs.dL" = 5            # the new converter needs a pause

["Input 2"]
"St.t:1" = "2"
"Ch.En:1" = "off"
"FLt:1" = "fast"
)");
    const std::size_t before = requestFrames().size();
    // Both modes check the whole text before sending anything, so neither one writes a value.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--force", text_}, {"--changes", text_}}) {
        const ProgramRun run = ctl("load", args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(contains(run.err, text_ + " cannot be loaded, nothing was changed:")) << run.err;
        EXPECT_TRUE(contains(run.err, "line 12, \"FLt:1\": \"fast\" is refused: it takes real number within 0 .. 20"))
            << run.err;
    }
    // The count since `before` covers both refused attempts.
    EXPECT_TRUE(writtenSince(before).empty());

    // Mended, it writes exactly the four values it names, in the tree's order.
    write(text_, std::regex_replace(test::readWholeFile(text_), std::regex("\"fast\""), "0.25"));
    const ProgramRun run = ctl("load", {text_});
    ASSERT_EQ(run.status, 0) << run.err;
    // The file gives St.t:1 first, yet it is written last; the writes follow the tree, not the
    // file.
    EXPECT_EQ(writtenSince(before), (std::vector<std::uint16_t>{hash_name("Rs.dL"), hash_name("Ch.En"),
                                                                hash_name("FLt"), hash_name("St.t")}));
    EXPECT_EQ(ctl("get", {"FLt:1"}).out, "FLt:1\t0.250\n");
}

TEST_F(TextForm, ExportAndImportTurnOneFormIntoTheOther) {
    ASSERT_EQ(ctl("save", {binary_}).status, 0);
    ProgramRun run = runProgram("vantorctl", {"export", binary_});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("# A Vantor configuration as text")) << run.out;
    ASSERT_EQ(runProgram("vantorctl", {"export", binary_, "-o", text_}).status, 0);
    // Export to standard output and export with -o give the same text.
    EXPECT_EQ(test::readWholeFile(text_), run.out);

    run = runProgram("vantorctl", {"import", text_, "-o", binary_ + ".back"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = runProgram("vantorctl", {"diff", binary_ + ".back", text_});
    // diff exits with 0 when the imported binary matches the text it came from.
    EXPECT_EQ(run.status, 0) << run.out << run.err;

    run = runProgram("vantorctl", {"import", text_});
    // Without -o, import is a usage error (status 2) and writes nothing.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.err, "give the file to write with -o")) << run.err;
    // The binary file is saved first so the test can show that the refused import leaves it
    // unchanged.
    const std::string saved = test::readWholeFile(binary_);
    write(text_ + ".back", "[vantor]\nmodel = \"KQ-16\"\n[\"Conversion\"]\n\"AdC.r\" = \"1 Hz\"\n");
    run = runProgram("vantorctl", {"import", text_ + ".back", "-o", binary_});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "line 4, \"AdC.r\": \"1 Hz\" is refused")) << run.err;
    EXPECT_EQ(test::readWholeFile(binary_), saved) << "a refused import writes nothing";
}

}  // namespace
}  // namespace vantor
