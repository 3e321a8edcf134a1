// vantorctl find: which addresses a module answers at.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/line_commands.h"

namespace vantor::cli {

extern const char kFindUsage[] =
    "usage: vantorctl find [LINK OPTIONS] [--from A] [--to B]\n"
    "Asks every address from A to B (default 1 .. 255; up to 2047 with --alen 11) for\n"
    "\"dev\", once each, and identifies the modules that answer; one line per module:\n"
    "address<TAB>model display name<TAB>firmware. --addr and --model are not used.\n"
    "The status is 1 when no module answered.\n";

int runFind(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    AddressRange range;
    range.addTo(scanner);
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("find", kFindUsage, args, scanner, session, words, false)) return status;
    if (const std::string wrong = range.finish(session.line().addressLength); !wrong.empty())
        return usageError("find", wrong, kFindUsage);
    if (!session.open()) return 1;

    int found = 0;
    ProgressLine progress;
    const JobHooks terminal = terminalHooks(progress, {});
    LineWalk(session.document(), session.line())
        .walk(range.from, range.to, {terminal.progress, terminal.stopped, [&found](const FoundModule& module) {
                                         std::printf("%d\t%s\t%s\n", module.address, module.modelText().c_str(),
                                                     module.firmware.c_str());
                                         std::fflush(stdout);
                                         ++found;
                                     }});
    if (!found) std::fprintf(stderr, "vantorctl find: no module answered at %d .. %d\n", range.from, range.to);
    return found ? 0 : 1;
}

}  // namespace vantor::cli
