#pragma once
// The three jobs on a whole line, as vantorctl and the desktop program's line panel run
// them: back it up into a folder, audit it against a backup, restore a backup to it.
// Each reports one line per module (more for an audit that finds drifted parameters)
// as it goes, in address order, and stops between modules when asked to. A line that
// is lost on the way (LineWalk::lost) ends the job there, which then returns false.

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "line/line_manifest.h"
#include "line/line_walk.h"
#include "line/module_restore.h"

namespace vantor {

struct JobHooks {
    // Before each address a walk asks, or each module a restore takes.
    std::function<void(int address, int done, int total)> progress;
    std::function<bool()> stopped;
    // ADDRESS, MODEL and what became of it ("saved", "FLt:1\t0.500\t0.750", ...).
    std::function<void(int address, const std::string& model, const std::string& what)> report;
};

// Finds the modules from `from` to `to` and saves each into `folder`; the manifest is
// written anew after each module, so that a stopped backup keeps what was done. True
// when modules were found and every one was saved; `problem` tells a manifest that
// cannot be written (the walk does not start then, or stops) or a line that is lost.
bool BackUpLine(LineWalk& walk, int from, int to, const std::filesystem::path& folder, const JobHooks& hooks,
                std::string& problem);

// Walks the addresses the backup walked; true when nothing drifted.
bool AuditLine(LineWalk& walk, const std::filesystem::path& folder, const LineManifest& manifest,
               const JobHooks& hooks);

// Restores the modules the manifest lists (only those at `only`'s addresses, when any);
// true when every one was restored.
bool RestoreLine(LineWalk& walk, const std::filesystem::path& folder, const LineManifest& manifest,
                 const std::set<int>& only, const RestoreChoices& choices, const JobHooks& hooks);

}  // namespace vantor
