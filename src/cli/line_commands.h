#pragma once
// What find, backup, audit and restore share on a terminal: the address range they
// walk, their backups, their lines run in parallel and their reports.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/module_session.h"
#include "cli/progress_line.h"
#include "line/line_jobs.h"
#include "line/line_manifest.h"
#include "line/line_walk.h"

namespace vantor::cli {

// --from A --to B: the addresses a walk of the line asks, 1 .. 255 unless told, up to
// 2047 with 11-bit addresses.
struct AddressRange {
    int from = 1, to = -1;
    void addTo(cmdline::Scanner& scanner);
    // After the scan: the range made whole, or the reason it is wrong.
    std::string finish(int addressLength);
};

// Where a line's work prints its lines.
using Emit = std::function<void(const std::string& line)>;

// The work of a command on one of its lines.
struct LineTask {
    LineSettings line;
    // On the line's own session, with the port open; true when all went well.
    std::function<bool(ModuleSession& session, const Emit& emit)> run;
};

// Runs every task on a session of its own, the first on `session`, the others made
// like it. One task prints as it goes; several run in parallel, a thread each, and each
// one's lines are printed together once all are done, in the order of the tasks, under
// a "# line PORT" heading. True when every task ran and returned true.
bool runLines(ModuleSession& session, const std::vector<LineTask>& tasks);

// A line's backup: its folder and the manifest read from it.
struct LineBackup {
    std::filesystem::path folder;
    LineManifest manifest;
};

// The backups in `folders`: a folder holds one line's backup, or several lines' in
// subfolders (a backup of several ports); none after a message on stderr about the
// first manifest that cannot be read.
std::optional<std::vector<LineBackup>> readBackups(const char* command, const std::vector<std::string>& folders);

// What a line job reports, printed through `emit` as ADDRESS<TAB>MODEL<TAB>WHAT, with
// `progress` (shown on a terminal) before each address or module; it stops on Ctrl+C or
// SIGTERM.
JobHooks terminalHooks(ProgressLine& progress, const Emit& emit);

// On stderr: that no module answered on the line `port` within `range`, or why the
// walk's line was lost (nothing when it holds).
void tellNoneAnswered(const char* command, const std::string& port, const AddressRange& range);
void tellLineLost(const char* command, const LineWalk& walk);

}  // namespace vantor::cli
