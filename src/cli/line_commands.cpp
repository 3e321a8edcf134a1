/*
 * Gives the line commands their address range, the running of one task per line, the reading of
 * backup manifests and the job hooks that print to the terminal. runLines runs each LineTask on a
 * session of its own: directly when there is one task, otherwise one thread per task with output
 * buffered. Output is printed in task order only after every thread has joined.
 */
#include "cli/line_commands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "cli/progress_line.h"
#include "protocol/frame.h"

namespace vantor::cli {

void AddressRange::addTo(cmdline::Scanner& scanner) {
    scanner.number("--from", 0, kHighestAddress, [this](int address) { from = address; });
    scanner.number("--to", 0, kHighestAddress, [this](int address) { to = address; });
}

// A negative to means --to was not given, and becomes 255. With 8-bit addresses, --from 10 --to 5
// fails because from is above to. The message then reads "--from and --to give addresses 10 .. 5
// outside 0 .. 255", with the top taken from highestAddress.
std::string AddressRange::finish(int addressLength) {
    const int highest = highestAddress(addressLength);
    if (to < 0) to = 255;
    if (from <= to && to <= highest) return {};
    return "--from and --to give addresses " + std::to_string(from) + " .. " + std::to_string(to) + " outside 0 .. " +
           std::to_string(highest);
}

namespace {

// Points the session at the task's line before opening. The task runs only when the port opened.
bool runLine(ModuleSession& session, const LineTask& task, const Emit& emit) {
    session.useLine(task.line);
    return session.open() && task.run(session, emit);
}

}  // namespace

bool runLines(ModuleSession& session, const std::vector<LineTask>& tasks) {
    // A single task prints each line straight to stdout and flushes it, so output appears as the
    // work goes.
    if (tasks.size() == 1)
        return runLine(session, tasks.front(), [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    std::vector<std::unique_ptr<ModuleSession>> sessions;
    // Each extra task gets a session made by another(), which copies this session's command-line
    // options. Tasks 1 and up use sessions[i - 1].
    for (std::size_t i = 1; i < tasks.size(); ++i) sessions.push_back(session.another());
    std::vector<std::string> output(tasks.size());
    // vector<char> rather than vector<bool>: vector<bool> packs flags into shared bits, so threads
    // writing different flags would race.
    std::vector<char> succeeded(tasks.size(), 0);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            ModuleSession& own = i == 0 ? session : *sessions[i - 1];
            // i is captured by value; output, succeeded, tasks and own are captured by reference,
            // and each thread touches only its own index.
            threads.emplace_back([&, i] {
                succeeded[i] = runLine(
                    own, tasks[i], [&text = output[i]](const std::string& line) { text.append(line).append("\n"); });
            });
        }
    }
    for (std::size_t i = 0; i < tasks.size(); ++i)
        std::printf("# line %s\n%s", tasks[i].line.portPath.c_str(), output[i].c_str());
    std::fflush(stdout);
    // True only when every task's runLine returned true.
    return std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; });
}

// A folder may hold several line folders, as listed by LineBackupFolders, or be one itself. The
// first manifest that cannot be read prints its path and problem and discards every backup already
// read.
std::optional<std::vector<LineBackup>> readBackups(const char* command, const std::vector<std::string>& folders) {
    std::vector<LineBackup> backups;
    for (const std::string& given : folders) {
        std::vector<std::filesystem::path> lines = LineBackupFolders(given);
        if (lines.empty()) lines.emplace_back(given);  // to tell why its manifest cannot be read
        for (const std::filesystem::path& folder : lines) {
            std::string problem;
            std::optional<LineManifest> manifest = ReadLineManifestIn(folder, problem);
            if (!manifest) {
                const std::string path = (folder / kLineManifestName).string();
                std::fprintf(stderr, "vantorctl %s: %s: %s\n", command, path.c_str(), problem.c_str());
                return std::nullopt;
            }
            backups.push_back({folder, std::move(*manifest)});
        }
    }
    return backups;
}

JobHooks terminalHooks(ProgressLine& progress, const Emit& emit) {
    JobHooks hooks;
    // progress is captured by reference and must outlive the hooks. emit is copied, so the
    // caller's function object may go.
    hooks.progress = [&progress](int address, int done, int total) {
        progress.show(done, total, "address " + std::to_string(address));
    };
    // The job asks this function whether Ctrl+C or SIGTERM came.
    hooks.stopped = &ProgressLine::interrupted;
    hooks.report = [emit](int address, const std::string& model, const std::string& what) {
        emit(std::to_string(address).append("\t").append(model).append("\t").append(what));
    };
    return hooks;
}

void tellNoneAnswered(const char* command, const std::string& port, const AddressRange& range) {
    std::fprintf(stderr, "vantorctl %s: no module answered on %s at %d .. %d\n", command, port.c_str(), range.from,
                 range.to);
}

void tellLineLost(const char* command, const LineWalk& walk) {
    // Prints only when the walk recorded why the line was lost.
    if (!walk.lost().empty()) std::fprintf(stderr, "vantorctl %s: %s\n", command, walk.lost().c_str());
}

}  // namespace vantor::cli
