/*
 * Writes a line manifest as TOML text. It holds one line table with the port, the serial frame
 * settings and the manifest's time, then one module table per module, in the manifest's order. The
 * formatter leaves Unicode characters in strings unescaped, and a final newline is added.
 */
#include "document/line_manifest.h"

#include <toml++/toml.h>

#include <sstream>

namespace vantor {

namespace {

std::string parityName(std::uint32_t code) {
    switch (code) {
    case kParityCodeEven: return "even";
    case kParityCodeOdd: return "odd";
    // Any code other than even or odd, kParityCodeNone included, is written as "none".
    default: return "none";
    }
}

toml::table moduleTable(const ManifestModule& module) {
    toml::array files;
    for (const std::string& file : module.files) files.push_back(file);
    toml::table table{{"address", module.address},   {"model", module.modelText},
                      {"firmware", module.firmware}, {"network_name", module.networkName},
                      {"files", std::move(files)},   {"saved", module.saved},
                      {"result", module.result}};
    // A negative model leaves catalogue_index out, so such a module carries only its model text.
    if (module.model >= 0) table.insert("catalogue_index", module.model);
    return table;
}

}  // namespace

std::string StoreLineManifest(const LineManifest& manifest) {
    const LineSettings& line = manifest.line;
    // Unsigned settings are cast to std::int64_t because TOML integers are signed 64-bit values.
    toml::table root{{"line", toml::table{{"port", line.portPath},
                                          {"baud", static_cast<std::int64_t>(line.baudRate)},
                                          {"data_bits", static_cast<std::int64_t>(line.dataBits)},
                                          {"parity", parityName(line.parityCode)},
                                          {"stop_bits", static_cast<std::int64_t>(line.stopBits)},
                                          {"address_bits", static_cast<std::int64_t>(line.addressLength)},
                                          {"time", manifest.time}}}};
    toml::array modules;
    for (const ManifestModule& module : manifest.modules) modules.push_back(moduleTable(module));
    root.insert("module", std::move(modules));
    std::ostringstream out;
    out << toml::toml_formatter{root, toml::format_flags::allow_unicode_strings} << "\n";
    return out.str();
}

}  // namespace vantor
