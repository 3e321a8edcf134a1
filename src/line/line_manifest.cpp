/*
 * Turns a LineManifest into TOML text with toml++ and reads it back. The text has a [line] table
 * with the port, the serial settings, the address range and the time, followed by one [[module]]
 * table per module. ReadLineManifest checks each value's type and range and gives no manifest,
 * with a problem message that mostly names the source line, at the first module that fails. The
 * line settings are all read before any failure among them stops the read. The rest of the code
 * picks a module's file, makes a folder name from a port and finds the backup folders under a
 * folder.
 */
#include "line/line_manifest.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>
#include <utility>

#include "description/catalogue.h"
#include "platform/file_access.h"

namespace vantor {

namespace {

constexpr std::pair<std::uint32_t, std::string_view> kParities[] = {
    {kParityCodeNone, "none"}, {kParityCodeEven, "even"}, {kParityCodeOdd, "odd"}};

std::string parityName(std::uint32_t code) {
    for (const auto& [parity, name] : kParities)
        if (parity == code) return std::string(name);
    // An unknown code is stored as "none", so it reads back as the none code.
    return "none";
}

std::optional<std::uint32_t> parityOf(std::string_view name) {
    for (const auto& [parity, text] : kParities)
        if (text == name) return parity;
    return std::nullopt;
}

// A whole number of the table within `low` .. `high`, or what is wrong with it.
std::optional<std::int64_t> whole(const toml::table& table, std::string_view key, std::int64_t low, std::int64_t high,
                                  std::string& problem) {
    // get_as yields null for a value that is not an integer, so a quoted number or a float fails
    // the same way as one out of range.
    const auto* value = table.get_as<std::int64_t>(key);
    if (value && value->get() >= low && value->get() <= high) return value->get();
    // Each failure overwrites problem, so when several keys read in a row fail, the message of the
    // last one remains.
    problem = "line " + std::to_string(table.source().begin.line) + ": \"" + std::string(key) +
              "\" needs a number from " + std::to_string(low) + " to " + std::to_string(high);
    return std::nullopt;
}

std::string text(const toml::table& table, std::string_view key) {
    // A missing or non-string value reads as empty text.
    const auto* value = table.get_as<std::string>(key);
    return value ? value->get() : std::string();
}

toml::table moduleTable(const ManifestModule& module) {
    toml::array files;
    for (const std::string& file : module.files) files.push_back(file);
    toml::table table{{"address", module.address},   {"model", module.modelText},
                      {"firmware", module.firmware}, {"network_name", module.networkName},
                      {"files", std::move(files)},   {"saved", module.saved},
                      {"result", module.result}};
    // Written only for a known model (0 or more), and the reader takes its absence as -1.
    if (module.model >= 0) table.insert("catalogue_index", module.model);
    return table;
}

}  // namespace

std::string StoreLineManifest(const LineManifest& manifest) {
    const LineSettings& line = manifest.line;
    // Integers are widened to int64, the integer type that TOML values hold.
    toml::table root{{"line", toml::table{{"port", line.portPath},
                                          {"baud", static_cast<std::int64_t>(line.baudRate)},
                                          {"data_bits", static_cast<std::int64_t>(line.dataBits)},
                                          {"parity", parityName(line.parityCode)},
                                          {"stop_bits", static_cast<std::int64_t>(line.stopBits)},
                                          {"address_bits", static_cast<std::int64_t>(line.addressLength)},
                                          {"from", manifest.from},
                                          {"to", manifest.to},
                                          {"time", manifest.time}}}};
    toml::array modules;
    for (const ManifestModule& module : manifest.modules) modules.push_back(moduleTable(module));
    root.insert("module", std::move(modules));
    std::ostringstream out;
    // allow_unicode_strings writes non-ASCII text as it is rather than escaped.
    out << toml::toml_formatter{root, toml::format_flags::allow_unicode_strings} << "\n";
    return out.str();
}

std::optional<LineManifest> ReadLineManifest(std::string_view bytes, std::string& problem) {
    toml::table root;
    try {
        root = toml::parse(bytes);
    } catch (const toml::parse_error& e) {
        problem = "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return std::nullopt;
    }
    const toml::table* line = root["line"].as_table();
    if (!line) {
        problem = "no [line] table";
        return std::nullopt;
    }
    LineManifest manifest;
    manifest.line.portPath = text(*line, "port");
    manifest.time = text(*line, "time");
    // All six numbers are read before problem is checked, so the message names the last one out of
    // range. A from greater than to is not rejected here.
    const auto baud = whole(*line, "baud", 1, 4000000, problem);
    const auto dataBits = whole(*line, "data_bits", 5, 8, problem);
    const auto stopBits = whole(*line, "stop_bits", 1, 2, problem);
    const auto addressBits = whole(*line, "address_bits", 8, 11, problem);
    const auto from = whole(*line, "from", 0, 2047, problem);
    const auto to = whole(*line, "to", 0, 2047, problem);
    const auto parity = parityOf(text(*line, "parity"));
    // A parity error is reported only when all the numbers were in range.
    if (!parity && problem.empty()) problem = "\"parity\" is none, even or odd";
    if (!problem.empty()) return std::nullopt;
    // Each optional holds a value here, because a missing one would have set problem.
    manifest.line.baudRate = static_cast<std::uint32_t>(*baud);
    manifest.line.dataBits = static_cast<std::uint32_t>(*dataBits);
    manifest.line.stopBits = static_cast<std::uint32_t>(*stopBits);
    manifest.line.addressLength = static_cast<int>(*addressBits);
    manifest.line.parityCode = *parity;
    manifest.from = static_cast<int>(*from);
    manifest.to = static_cast<int>(*to);

    // No module array, or a module key that is not an array, gives a manifest with no modules
    // rather than an error.
    if (const toml::array* modules = root["module"].as_array()) {
        for (const toml::node& node : *modules) {
            const toml::table* table = node.as_table();
            if (!table) {
                problem = "line " + std::to_string(node.source().begin.line) + ": a module is a [[module]] table";
                return std::nullopt;
            }
            ManifestModule module;
            const auto address = whole(*table, "address", 0, 2047, problem);
            if (!address) return std::nullopt;
            module.address = static_cast<int>(*address);
            // An absent catalogue_index gives -1; one that is present but outside the catalogue
            // sets problem and ends the read.
            module.model =
                table->contains("catalogue_index")
                    ? static_cast<int>(whole(*table, "catalogue_index", 0, kModelCount - 1, problem).value_or(-1))
                    : -1;
            if (!problem.empty()) return std::nullopt;
            module.modelText = text(*table, "model");
            module.firmware = text(*table, "firmware");
            module.networkName = text(*table, "network_name");
            module.result = text(*table, "result");
            // A missing or non-boolean saved reads as false.
            module.saved = table->get_as<bool>("saved") && table->get_as<bool>("saved")->get();
            if (const toml::array* files = (*table)["files"].as_array())
                for (const toml::node& file : *files)
                    if (const auto* name = file.as_string()) module.files.push_back(name->get());
            // A backup's files lie beside its manifest: a path elsewhere is no file of it.
            for (const std::string& file : module.files)
                if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") {
                    problem = "line " + std::to_string(table->source().begin.line) + ": \"" + file +
                              "\" is not the name of a file beside the manifest";
                    return std::nullopt;
                }
            manifest.modules.push_back(std::move(module));
        }
    }
    return manifest;
}

std::string ManifestModule::fileOfForm(ConfigurationForm preferred) const {
    for (const std::string& file : files)
        if (FormForPath(file) == preferred) return file;
    return files.empty() ? std::string() : files.front();
}

std::optional<LineManifest> ReadLineManifestIn(const std::filesystem::path& folder, std::string& problem) {
    std::string bytes;
    // readFile fills problem when the manifest cannot be read.
    if (!readFile((folder / kLineManifestName).string(), bytes, problem)) return std::nullopt;
    return ReadLineManifest(bytes, problem);
}

std::string LineFolderName(const std::string& portPath) {
    std::string_view port = portPath;
    if (port.rfind("/dev/", 0) == 0) port.remove_prefix(5);
    std::string name;
    for (const char c : port) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        if (kept || (!name.empty() && name.back() != '_')) name += kept ? c : '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "line" : name;
}

std::vector<std::filesystem::path> LineBackupFolders(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that holds a manifest is itself the one backup; otherwise each immediate subfolder
    // that holds one is a backup.
    if (fs::is_regular_file(folder / kLineManifestName, error)) return {folder};
    std::vector<fs::path> lines;
    // An error, such as a folder that does not exist, ends the listing with what was found so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (fs::is_regular_file(entry->path() / kLineManifestName, error)) lines.push_back(entry->path());
    // Sorting by path keeps the order independent of the directory listing.
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace vantor
