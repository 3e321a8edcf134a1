#pragma once
// One module of a line back to its backup. The module must be of the backup's model
// (another one is never written). Its network settings (address, line format,
// protocol) stay as the module has them unless asked for; then they are written last
// and applied, and the module is looked for at its new settings.

#include <filesystem>
#include <string>

#include "line/line_manifest.h"
#include "line/line_walk.h"

namespace vantor {

struct RestoreChoices {
    bool changesOnly = false;  // only the parameters whose value differs from the backup's
    bool network = false;      // the network settings too
};

struct RestoreOutcome {
    bool restored = false;  // every parameter meant for the module was written
    int written = 0;
    std::string result;  // "restored, 3 parameters written", or what went wrong
};

// Writes the backup of `found` (the module the walk's link talks to) from `folder`.
RestoreOutcome RestoreModule(LineWalk& walk, const FoundModule& found, const ManifestModule& backup,
                             const std::filesystem::path& folder, const RestoreChoices& choices);

}  // namespace vantor
