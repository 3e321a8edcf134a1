// The text form of a configuration: every model's configuration through it and back,
// the lines a person may write, and what is refused with the line that is wrong.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "description/catalogue.h"
#include "document/configuration_file.h"
#include "document/configuration_text.h"
#include "platform/file_access.h"
#include "support/document_bench.h"
#include "support/temporary_folder.h"
#include "text/texts.h"

namespace vantor {
namespace {

using test::DocumentBench;

// The text without its header's time, which tells when, not what.
std::string withoutTime(const std::string& text) {
    // Removes the whole `read = "..."` line together with one of its two newlines, so the lines
    // around it stay joined. For example, "a\nread = \"T\"\nb" becomes "a\nb". A text without such
    // a line comes back unchanged.
    return std::regex_replace(text, std::regex("\nread = \"[^\"]*\"\n"), "\n");
}

// What a text form asks to be written: its keys, without the comment lines of what
// cannot be written, which come back from an import holding no value.
std::string keyLines(const std::string& text) {
    // Only section headers, the header's model lines and key lines remain. This lets an export
    // given an empty time be compared with a text saved from the module.
    std::string keys;
    // Each step moves at past the next newline, so for a text that ends in a newline the loop
    // stops exactly at its end.
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        // Lines starting with "#" are the header comments and the commented-out parameters that
        // cannot be written. They are dropped together with the firmware and read lines.
        if (!line.starts_with("#") && !line.starts_with("firmware = ") && !line.starts_with("read = "))
            keys += line + "\n";
    }
    return keys;
}

// If the read fails, the test is only marked failed and goes on with whatever bytes holds.
std::string fileText(const std::string& path) {
    std::string bytes, reason;
    EXPECT_TRUE(readFile(path, bytes, reason)) << path << ": " << reason;
    return bytes;
}

// The base fixture provides path() and writeFile() inside a temporary folder, so each test's files
// stay separate.
class ConfigurationText : public test::TemporaryFolderTest {
protected:
    // A KQ-16 read from its module, saved as text; the text.
    std::string savedText(DocumentBench& bench, const std::string& name) {
        // The order matters: a new document loads the description, ReadAll fills every value from
        // the module, and only then is the tree saved. A ".toml" name selects the text form.
        EXPECT_TRUE(bench.doc.OnNewDocument());
        EXPECT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
        std::string reason;
        EXPECT_TRUE(bench.doc.OnSaveDocument(path(name), reason)) << reason;
        return fileText(path(name));
    }
};

TEST_F(ConfigurationText, EveryModelComesBackFromItsTextAndTheExportEqualsTheDirectText) {
    // Each model index below kModelCount goes through the same round trip, with its display name
    // in the trace of any failure.
    for (int model = 0; model < kModelCount; ++model) {
        SCOPED_TRACE(modelDisplayName(model));
        DocumentBench module(model);
        const std::string direct = savedText(module, "direct.toml");
        std::string reason;
        // The same tree is also saved in the binary form. This is the file that the export below
        // starts from.
        ASSERT_TRUE(module.doc.OnSaveDocument(path("read.vantor"), reason)) << reason;

        // The binary file exported gives the text saved straight from the module.
        DocumentBench exported(model);
        ASSERT_TRUE(exported.doc.OnOpenDocument(path("read.vantor")));
        // Both sides have their read time removed, so only the content is compared.
        EXPECT_EQ(withoutTime(StoreConfigurationText(model, *exported.doc.rootBranch(), exported.doc.valuesTime())),
                  withoutTime(direct));

        // The text imported holds every value that can be written, and saved as a binary
        // file and exported again it gives the same keys, byte for byte.
        DocumentBench imported(model);
        ASSERT_TRUE(imported.doc.OnOpenDocument(path("direct.toml")));
        // Each parameter of the tree read from the module is looked up in the import by name and
        // data index. Only user-editable ones are compared, since the others were written as
        // comments and come back holding no value.
        DocumentBench::visit(*module.doc.rootBranch(), [&](Parameter& p) {
            const Parameter& back = imported.named(p.name, p.dataIndex);
            if (p.userEditable) {
                EXPECT_EQ(back.valueText, p.valueText) << p.name << ":" << p.dataIndex;
            }
        });
        // The form is given explicitly here instead of being taken from the name.
        ASSERT_TRUE(imported.doc.OnSaveDocument(path("imported.vantor"), reason, ConfigurationForm::Binary)) << reason;
        DocumentBench again(model);
        ASSERT_TRUE(again.doc.OnOpenDocument(path("imported.vantor")));
        // An empty time is passed. keyLines drops the read and firmware lines, so only the written
        // keys have to match.
        EXPECT_EQ(keyLines(StoreConfigurationText(model, *again.doc.rootBranch(), "")), keyLines(direct));
    }
}

TEST_F(ConfigurationText, OneChangedValueChangesOneLineAndTheSameTreeGivesTheSameBytes) {
    DocumentBench bench;
    const std::string first = savedText(bench, "a.toml");
    const DescBranch& root = *bench.doc.rootBranch();
    // The same tree and time give identical bytes, so a save depends only on the values.
    EXPECT_EQ(StoreConfigurationText(test::kKq16, root, "T"), StoreConfigurationText(test::kKq16, root, "T"));

    // The description's 0.500 becomes 0.750. Both are printed with three decimals, so the text
    // keeps its length and the lines stay at the same offsets.
    ASSERT_TRUE(bench.named("FLt", 1).SetValue("0.75"));
    // The document's own values time is used, as the save does, so the read line does not count as
    // a difference.
    const std::string changed = StoreConfigurationText(test::kKq16, root, bench.doc.valuesTime());
    ASSERT_EQ(first.size(), changed.size());
    std::vector<std::string> differing;
    for (std::size_t at = 0; at < first.size(); at = first.find('\n', at) + 1) {
        const std::size_t end = first.find('\n', at);
        // Each line of the first text is compared with the same byte range of the changed text.
        // Because the lengths are equal, these ranges line up line by line.
        if (first.compare(at, end - at, changed, at, end - at) != 0) differing.push_back(first.substr(at, end - at));
    }
    ASSERT_EQ(differing.size(), 1u);
    // The line recorded is the one from the first text, so it still shows the old value.
    EXPECT_TRUE(differing[0].starts_with("\"FLt:1\" = \"0.500\"")) << differing[0];
}

TEST_F(ConfigurationText, WhatCannotBeWrittenIsACommentAndTheHeaderSaysWhatTheValuesAreOf) {
    DocumentBench bench;
    bench.doc.OnNewDocument();
    ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
    // A value set to the no-data text cannot be written. It must appear as a commented line ending
    // in ": no data".
    bench.named("Mains").valueText = Text("IDS_NODATA");
    // The time given is written verbatim into the header's read line.
    const std::string text = StoreConfigurationText(test::kKq16, *bench.doc.rootBranch(), "2026-12-13T21:20:09Z");
    // Each fragment starts with a newline, so it has to begin a line. The fragments cover the
    // header, a read-only parameter as a comment, a no-data parameter, a choice with its allowed
    // values, and an integer with its range.
    for (const char* line : {
             "[vantor]\nmodel = \"KQ-16\"\ncatalogue_index = 14\nfirmware = \"1.0\"\naddress = \"16\"\n",
             "\naddress = \"16\"\nread = \"2026-12-13T21:20:09Z\"\nprogram = ",
             "\n[\"Identification\"]\n# \"dev\" = \"kq-15\"                     # read-only; Device model\n",
             "\n# \"Mains\": no data                    # Mains frequency rejection\n",
             "\n\"bPS\" = \"9600\"                        # Baud rate; one of: 2400, 4800, 9600,",
             "\n\"Addr\" = \"16\"                         # Address; integer within 1 .. 2036\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nnot in\n" << text;
}

// A text a person wrote: comments, blank lines, keys in another order, numbers without
// quotes, a choice in other letter case.
constexpr const char* kHandWritten = R"(# line 4 of the cabinet
[vantor]
model = "KQ-16"

["Input 2"]
"FLt:1" = 0.75       # faster
"Ch.En:1" = "OFF"

["Network parameters"]
"Rs.dL" = 5
)";

TEST_F(ConfigurationText, AHandWrittenTextGivesItsValuesAndMarksWhatDiffersFromTheDescription) {
    DocumentBench bench;
    ASSERT_TRUE(bench.doc.OnNewDocument());
    // The ".txt" name carries no form. The content alone makes the open read it as text.
    writeFile("hand.txt", kHandWritten);
    ASSERT_TRUE(bench.doc.OnOpenDocument(path("hand.txt")));
    EXPECT_TRUE(bench.doc.holdsTextForm());
    // The unquoted number is accepted and shown with three decimals, "OFF" becomes the choice's
    // own "off", and FLt:0 is absent from the text, so it holds no data.
    EXPECT_EQ(bench.named("FLt", 1).valueText, "0.750");
    EXPECT_EQ(bench.named("Ch.En", 1).valueText, "off");
    EXPECT_EQ(bench.named("Rs.dL").valueText, "5");
    EXPECT_EQ(bench.named("FLt", 0).valueText, Text("IDS_NODATA"));
    // The description starts the filter at 0.5 s and the delay at 0: both marked.
    EXPECT_EQ(bench.named("FLt", 1).valueChanged, 1);
    EXPECT_EQ(bench.named("Rs.dL").valueChanged, 1);
    EXPECT_EQ(bench.named("FLt", 0).valueChanged, 0);
}

TEST_F(ConfigurationText, ARefusedLineNamesItsLineAndKeyAndLeavesTheDocumentAsItWas) {
    struct Case {
        std::string text;
        std::vector<std::string> says;
    };
    // An exact repeat of a key is refused by the text reader itself, as "not a configuration text"
    // at its line. A repeat that differs only in letter case gets through to the parameter check
    // and is refused as given twice, naming the first line. One message can list several problems.
    const std::vector<Case> cases = {
        {std::string(kHandWritten) + "\"Rs.dL\" = 7\n", {"line 11: not a configuration text"}},
        {"[vantor]\nmodel = \"KQ-16\"\n\n[\"Input 2\"]\n\"FLt:1\" = \"fast\"\n\"Ch.En:1\" = \"maybe\"\n",
         {"line 5, \"FLt:1\": \"fast\" is refused: it takes real number within 0 .. 20",
          "line 6, \"Ch.En:1\": \"maybe\" is refused: it takes one of: off, on"}},
        {"[vantor]\nmodel = \"KQ-16\"\n[\"Input 2\"]\n\"FLt:1\" = \"99\"\n",
         {"line 4, \"FLt:1\": \"99\" is refused: it takes real number within 0 .. 20"}},
        {"[vantor]\nmodel = \"KQ-16\"\n[\"Input 9\"]\n\"FLt:8\" = \"1\"\n",
         {"line 3, \"Input 9\": the model has no branch of this name here"}},
        {"[vantor]\nmodel = \"KQ-16\"\n[\"Conversion\"]\n\"AdC.x\" = \"1\"\n\"adc.r\" = \"10 Hz\"\n\"AdC.r\" = "
         "\"20 Hz\"\n",
         {"line 4, \"AdC.x\": the branch has no parameter of this name",
          "line 6, \"AdC.r\": the parameter is given twice (first on line 5)"}},
        {"[vantor]\nmodel = \"KQ-16\"\n[\"Identification\"]\n\"ver\" = \"2.0\"\n\"tdev\" = true\n",
         {"line 4, \"ver\": the parameter cannot be written"}},
        {"[vantor]\nmodel = \"KQ-16\"\n[\"Network parameters\"]\n\"Addr\" = true\n",
         {"line 4, \"Addr\": expected the value as a text in quotes"}},
        {"[vantor]\nmodel = \"KQ-99\"\n", {"line 2, model: names no model this program knows"}},
        {"[vantor]\nmodel = \"KQ-16\"\ncatalogue_index = 3\n",
         {"line 2, model: \"KQ-16\" is not the model of catalogue index 3"}},
        {"just some notes\n", {"line 1: not a configuration text"}},
    };
    for (const Case& c : cases) {
        DocumentBench bench;
        ASSERT_TRUE(bench.doc.OnNewDocument());
        // A full read gives FLt:1 a module value, so the test can see whether a refused load
        // changed it.
        ASSERT_TRUE(bench.doc.ReadAll(TreeScope::WholeTree));
        const std::string before = bench.named("FLt", 1).valueText;
        writeFile("bad.toml", c.text);
        // Messages are cleared first so that the refused open must produce exactly one message.
        bench.ui.messages.clear();
        EXPECT_FALSE(bench.doc.OnOpenDocument(path("bad.toml"))) << c.text;
        EXPECT_EQ(bench.doc.lastLoad(), ConfigurationLoad::TextRefused);
        ASSERT_EQ(bench.ui.messages.size(), 1u) << c.text;
        const std::string& message = bench.ui.messages[0].text;
        // The message starts with the file's path and the statement that nothing was changed,
        // followed by the problem lines.
        EXPECT_TRUE(message.starts_with(path("bad.toml") + " cannot be loaded, nothing was changed:\n")) << message;
        for (const std::string& part : c.says) EXPECT_NE(message.find(part), std::string::npos) << message;
        // Even when other lines of the text were valid, none of them was applied.
        EXPECT_EQ(bench.named("FLt", 1).valueText, before);
        EXPECT_FALSE(bench.doc.holdsTextForm());
    }
}

TEST(ConfigurationTextForm, AListOfProblemsStopsAfterTen) {
    std::vector<TextProblem> problems;
    // Twenty-five problems with the same key and reason.
    for (int line = 1; line <= 25; ++line) problems.push_back({line, "\"k\"", "refused"});
    const std::string text = DescribeTextProblems(problems);
    EXPECT_TRUE(text.starts_with("line 1, \"k\": refused\nline 2, ")) << text;
    // Only the first ten are listed. The rest are summed up: 25 minus 10 gives "15 more lines".
    EXPECT_TRUE(text.ends_with("\nline 10, \"k\": refused\n... and 15 more lines")) << text;
}

TEST(ConfigurationTextForm, IsToldByContentAndTheNameChoosesTheFormOfASave) {
    // The form is taken from the content: text that opens with the [vantor] table is the text
    // form, while a byte prefix and also an empty content count as binary.
    EXPECT_EQ(FormOfConfiguration("[vantor]\nmodel = \"KQ-16\"\n"), ConfigurationForm::Text);
    EXPECT_EQ(FormOfConfiguration(std::string("\xFF\xFF\x05\x00", 4)), ConfigurationForm::Binary);
    EXPECT_EQ(FormOfConfiguration(""), ConfigurationForm::Binary);
    // The extension is matched regardless of letter case. An unknown extension, or a name that is
    // only the extension, chooses no form.
    EXPECT_EQ(FormForPath("line4.TOML"), ConfigurationForm::Text);
    EXPECT_EQ(FormForPath("line4.vantor"), ConfigurationForm::Binary);
    EXPECT_EQ(FormForPath("line4.cfg"), std::nullopt);
    EXPECT_EQ(FormForPath(".toml"), std::nullopt);
    // The model is taken from catalogue_index. A valid text without the [vantor] table gives
    // kNoModel, and text that cannot be parsed gives no answer.
    EXPECT_EQ(PeekConfigurationModel("[vantor]\ncatalogue_index = 9\n"), 9);
    EXPECT_EQ(PeekConfigurationModel("[\"Inputs\"]\n"), kNoModel);
    EXPECT_EQ(PeekConfigurationModel("not = toml = at all"), std::nullopt);
}

}  // namespace
}  // namespace vantor
