// vantorctl find: which addresses a module answers at.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"

namespace vantor::cli {

// Implements find. The address-range options are scanned along with the link options, then one
// LineTask is built for each given port, and runLines runs those tasks. Each task walks its own
// line from range.from to range.to. It emits one line per module that answers and reports
// unreadable addresses on stderr. A line succeeds only when at least one module answered on it.
extern const char kFindUsage[] =
    "usage: vantorctl find [LINK OPTIONS] [--from A] [--to B]\n"
    "Asks every address from A to B (default 1 .. 255; up to 2047 with --alen 11) for\n"
    "\"dev\", once each, and identifies the modules that answer; one line per module:\n"
    "address<TAB>model display name<TAB>firmware. --addr and --model are not used.\n"
    "--port given several times walks those lines in parallel, each reported under\n"
    "\"# line PORT\". The status is 1 when no module answered on a line.\n";

int runFind(const Arguments& args) {
    ModuleSession session;
    // This is set before the options are scanned, so find can take the several lines that
    // givenLines returns below.
    session.severalLines = true;
    cmdline::Scanner scanner;
    AddressRange range;
    range.addTo(scanner);
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("find", kFindUsage, args, scanner, session, words, false)) return status;
    // The range can only be checked after the scan, because its upper limit depends on the address
    // length that the link options set.
    if (const std::string wrong = range.finish(session.line().addressLength); !wrong.empty())
        return usageError("find", wrong, kFindUsage);
    std::vector<LineTask> tasks;
    for (const LineSettings& line : session.givenLines())
        tasks.push_back({line, [&range](ModuleSession& own, const Emit& emit) {
                             int found = 0;
                             ProgressLine progress;
                             // Only the progress and stop hooks of the terminal set are used.
                             // Found modules go out through emit in the found hook instead.
                             const JobHooks terminal = terminalHooks(progress, {});
                             WalkHooks hooks;
                             hooks.progress = terminal.progress;
                             hooks.stopped = terminal.stopped;
                             hooks.found = [&](const FoundModule& module) {
                                 emit(std::to_string(module.address) + "\t" + module.modelText() + "\t" +
                                      module.firmwareText());
                                 ++found;
                             };
                             hooks.unreadable = [&own](int address, const std::string& why) {
                                 std::fprintf(stderr, "vantorctl find: %s address %d %s\n", own.line().portPath.c_str(),
                                              address, why.c_str());
                             };
                             LineWalk(own.document(), own.line()).walk(range.from, range.to, hooks);
                             // The range is passed along so the message can name the addresses
                             // that were asked.
                             if (!found) tellNoneAnswered("find", own.line().portPath, range);
                             // The count decides whether this line succeeded. runLines combines
                             // the lines into the status of 0 or 1.
                             return found > 0;
                         }});
    return runLines(session, tasks) ? 0 : 1;
}

}  // namespace vantor::cli
