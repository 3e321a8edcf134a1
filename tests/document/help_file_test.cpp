// Help and F1: the old help file beside the program wins, else the user guide of the
// build tree or of the installed package; without either, or without a program to show
// it, a message says so (and where the guide is).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/configuration_document.h"
#include "support/document_bench.h"
#include "support/temporary_folder.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {
namespace {

class HelpFile : public test::TemporaryFolderTest {
protected:
    // The program directory is set inside the temporary folder with a trailing slash, so the help
    // file and the guide are looked for under the test's prefix.
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        std::filesystem::create_directories(folder_ / "prefix/lib/vantor");
        bench.doc.setup().programDirectory = path("prefix/lib/vantor") + "/";
    }
    // Creates any missing parent folders and writes a minimal HTML file there.
    void place(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        writeFile(name, "<html></html>");
    }

    test::DocumentBench bench;
};

// The cases show the order of preference: the help file beside the program first, then the guide
// beside the program, then the guide under share/doc.
TEST_F(HelpFile, TheFirstFoundOfOldHelpBuildGuideAndInstalledGuideIsOpened) {
    const struct {
        std::vector<std::string> present;
        std::string opened;
    } cases[] = {
        {{"prefix/share/doc/vantor/guide/index.html"}, "prefix/share/doc/vantor/guide/index.html"},
        {{"prefix/share/doc/vantor/guide/index.html", "prefix/lib/vantor/guide/index.html"},
         "prefix/lib/vantor/guide/index.html"},
        {{"prefix/lib/vantor/guide/index.html", "prefix/lib/vantor/Help_Vantor_Kelt.chm"},
         "prefix/lib/vantor/Help_Vantor_Kelt.chm"},
    };
    for (const auto& c : cases) {
        // The prefix is rebuilt for each case, so files from an earlier case cannot be found.
        std::filesystem::remove_all(folder_ / "prefix");
        std::filesystem::create_directories(folder_ / "prefix/lib/vantor");
        for (const std::string& name : c.present) place(name);
        bench.ui.desktopOpened.clear();
        bench.doc.OpenHelp();
        EXPECT_EQ(bench.ui.desktopOpened, std::vector<std::string>{path(c.opened)}) << c.opened;
        // A help file that opens successfully produces no message.
        EXPECT_EQ(bench.ui.texts(), std::vector<std::string>{}) << c.opened;
    }
}

TEST_F(HelpFile, WithoutAnyTheMessageSaysTheHelpFileIsNotFound) {
    // With neither the help file nor a guide present, nothing is opened and only the not-found
    // message appears.
    bench.doc.OpenHelp();
    EXPECT_EQ(bench.ui.desktopOpened, std::vector<std::string>{});
    EXPECT_EQ(bench.ui.texts(), std::vector<std::string>{Text("IDS_STRING879")});
}

TEST_F(HelpFile, WhenNoProgramCanShowTheGuideTheMessageSaysWhereItIs) {
    place("prefix/share/doc/vantor/guide/index.html");
    // The guide exists, but no program can show it, so the message gives the guide's path instead.
    bench.ui.desktopOpens = false;
    bench.doc.OpenHelp();
    const std::string guide = path("prefix/share/doc/vantor/guide/index.html");
    EXPECT_EQ(bench.ui.texts(), std::vector<std::string>{FormatTextArgs(Text("IDS_HELP_NOT_OPENED"), guide.c_str())});
}

}  // namespace
}  // namespace vantor
