#pragma once
// The manifest of a line's backup ("line.toml"): which port and line settings the line
// was read with, when, and per module its address, model, firmware, network name, the
// files its configuration went to and how its backup ended. TOML, so that a person
// can read it and the audit and restore of the line can find their way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/configuration_file.h"
#include "elements/line_settings.h"

namespace vantor {

struct ManifestModule {
    int address = 0;
    int model = -1;         // catalogue index; -1: a name no model has
    std::string modelText;  // "KQ-16", or "unknown (NAME)"
    std::string firmware;
    std::string networkName;
    std::vector<std::string> files;  // beside the manifest
    bool saved = false;
    std::string result;  // "saved", or why not

    // The listed file of the `preferred` form, else the first one; empty when none.
    std::string fileOfForm(ConfigurationForm preferred) const;
};

struct LineManifest {
    LineSettings line;
    int from = 1, to = 255;  // the addresses the backup walked
    std::string time;        // "2026-12-13T21:20:09Z"
    std::vector<ManifestModule> modules;
};

inline constexpr const char* kLineManifestName = "line.toml";

std::string StoreLineManifest(const LineManifest& manifest);
// The manifest in `bytes`; nothing, with the line and what is wrong in `problem`, for a
// text that is no manifest (a missing table, an address or model out of range).
std::optional<LineManifest> ReadLineManifest(std::string_view bytes, std::string& problem);
// The manifest of the backup in `folder`: none, with why in `problem`, when the file
// cannot be read or is no manifest.
std::optional<LineManifest> ReadLineManifestIn(const std::filesystem::path& folder, std::string& problem);

// The folder of one line within the backup of several: its port in letters, digits
// and "-", anything else made one "_" ("/dev/ttyUSB0" gives "ttyUSB0",
// "tcp://10.0.0.5:4001" gives "tcp_10_0_0_5_4001").
std::string LineFolderName(const std::string& portPath);
// The backups of lines in `folder`: the folder itself when it holds a manifest, else
// those of its subfolders that hold one, by name; none when neither.
std::vector<std::filesystem::path> LineBackupFolders(const std::filesystem::path& folder);

}  // namespace vantor
