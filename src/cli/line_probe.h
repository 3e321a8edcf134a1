#pragma once
// Who is on the line: one "dev" per address with a single response time-out, since
// most addresses are silent; a module that answers is identified with the usual
// retries. `find` lists them, `backup` saves each one.

#include <functional>
#include <optional>
#include <string>

#include "cli/module_session.h"

namespace vantor::cli {

// --from A --to B: the addresses a walk of the line asks, 1 .. 255 unless told, up to
// 2047 with 11-bit addresses.
struct AddressRange {
    int from = 1, to = -1;
    void addTo(cmdline::Scanner& scanner);
    // After the scan: the range made whole, or the reason it is wrong.
    std::string finish(int addressLength);
};

struct FoundModule {
    int address = 0;
    int model = kNoModel;  // kNoModel: answered, but with a name no model has
    std::string name;      // what "dev" answered
    std::string firmware;  // "1.0", "?" when not read
    // "KQ-16", or "unknown (NAME)".
    std::string modelText() const;
};

// The module at `address`, which the session then talks to; none when it is silent.
std::optional<FoundModule> probeAddress(ModuleSession& session, int address);

// Probes `from` .. `to` with progress on a terminal, until Ctrl+C or SIGTERM, and hands
// each module found to `onFound` at once (the session then talks to it).
void probeLine(ModuleSession& session, int from, int to, const std::function<void(const FoundModule&)>& onFound);

}  // namespace vantor::cli
