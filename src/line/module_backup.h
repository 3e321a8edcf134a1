#pragma once
// One module of a line into a backup folder: its whole configuration read, and saved as
// ADDRESS-MODEL.vantor and its text form ADDRESS-MODEL.toml, both or neither.

#include <filesystem>

#include "line/line_manifest.h"
#include "line/line_walk.h"

namespace vantor {

// The found module (the one the document's link talks to) read whole into a new
// document of its model: empty, or why not ("3 of 56 parameters not read").
std::string ReadFoundModule(CPlimoDoc& document, const FoundModule& found);

// The found module's network name ("CHAr*" of its network branch): its model's tree
// loaded into `document` and that one parameter read; empty when the model has none,
// is unknown, or the read fails.
std::string ReadNetworkName(CPlimoDoc& document, const FoundModule& found);

// The manifest entry of an address where what answered cannot be read (`why`).
ManifestModule UnreadableModule(int address, const std::string& why);

// The found module read and saved into `folder`; the manifest entry tells how it went.
ManifestModule BackUpModule(CPlimoDoc& document, const FoundModule& found, const std::filesystem::path& folder);

}  // namespace vantor
