// Two lines at once in one process, each module on a document and a thread of its own:
// the backups and restores of both complete, and every write of each restore reaches
// its own line. Run under ThreadSanitizer with the threaded tests.

#include <array>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "line/module_backup.h"
#include "line/module_restore.h"
#include "support/document_bench.h"
#include "support/temporary_folder.h"

namespace vantor {
namespace {

constexpr int kKq08 = 7;

struct Line {
    explicit Line(int model) : bench(model) {}
    test::DocumentBench bench;
    std::filesystem::path folder;
    ManifestModule backup;
    RestoreOutcome restored;
    std::size_t writesSeen = 0;
};

// Runs `work` on every line at once, a thread each.
template <class Work>
void inParallel(std::array<std::unique_ptr<Line>, 2>& lines, Work work) {
    std::array<std::jthread, 2> threads;
    for (std::size_t i = 0; i < lines.size(); ++i) threads[i] = std::jthread([&, i] { work(*lines[i]); });
}

class ParallelLines : public test::TemporaryFolderTest {};

TEST_F(ParallelLines, BothLinesAreBackedUpAndRestoredInFull) {
    std::array<std::unique_ptr<Line>, 2> lines{std::make_unique<Line>(test::kKq16), std::make_unique<Line>(kKq08)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i]->folder = path("line" + std::to_string(i));
        std::filesystem::create_directories(lines[i]->folder);
    }

    inParallel(lines, [](Line& line) {
        LineWalk walk(line.bench.doc, {});
        walk.reachLine();
        const std::optional<FoundModule> found = walk.probe(16);
        if (found) line.backup = BackUpModule(line.bench.doc, *found, line.folder);
    });
    for (const auto& line : lines) {
        EXPECT_TRUE(line->backup.saved) << line->backup.result;
        EXPECT_EQ(line->backup.files.size(), 2u);
    }

    inParallel(lines, [](Line& line) {
        const std::size_t before = line.bench.recorder.sent.size();
        LineWalk walk(line.bench.doc, {});
        walk.reachLine();
        const std::optional<FoundModule> found = walk.probe(16);
        if (found) line.restored = RestoreModule(walk, *found, line.backup, line.folder, {});
        for (std::size_t i = before; i < line.bench.recorder.sent.size(); ++i) {
            ReceivedFrame frame;
            if (ParseFrame(line.bench.recorder.sent[i].frame, frame) == FrameCheck::Ok && !frame.requestBit())
                ++line.writesSeen;
        }
    });
    for (const auto& line : lines) {
        EXPECT_TRUE(line->restored.restored) << line->restored.result;
        EXPECT_GT(line->restored.written, 10);
        // Each parameter written is one write frame at least on its own line.
        EXPECT_GE(line->writesSeen, static_cast<std::size_t>(line->restored.written)) << line->restored.result;
    }
}

}  // namespace
}  // namespace vantor
