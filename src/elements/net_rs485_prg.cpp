// The stored form of the program's network settings, per-user key "Vantor":
//   "address", "address_length", "baud_rate", "byte_size", "stop_bits"  integers, the
//       decimal value of "Addr", "A.Len", "bPS", "LEn", "Sbit";
//   "parity_scheme"  integer: 1 even, 3 none, 4 odd (the port's parity codes);
//   "port_number"    integer n: the port COMn, that is /dev/ttyS(n-1);
//   "port_path"      text: a port that has no such number (/dev/ttyUSB0, or a serial
//       device server: rfc2217://HOST:PORT, tcp://HOST:PORT); it wins over
//       "port_number", and is removed when a numbered port is saved;
//   "net_timeout"    integer: the network allowance in ms (parameter "N.tmo");
//   "recent_network_ports"  text: the last network port names used, newest first, one
//       per line.

#include "elements/net_rs485_prg.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "params/type_names.h"
#include "platform/port_name.h"
#include "platform/serial_port.h"
#include "text/texts.h"

namespace vantor {

namespace {

// One stored integer: the settings value it is kept under, the parameter whose decimal text it
// fills, and the value used on load when nothing is stored.
struct StoredNumber {
    const char* valueName;
    const char* parameter;
    std::uint32_t fallback;
};

// InitParameters and SaveSettings both walk this table, so a row added here is both loaded and
// saved.
constexpr StoredNumber kStoredNumbers[] = {
    {"address", "Addr", 16}, {"address_length", "A.Len", 8}, {"baud_rate", "bPS", 9600},
    {"byte_size", "LEn", 8}, {"stop_bits", "Sbit", 1},
};

constexpr const char* kParityValue = "parity_scheme";
constexpr const char* kPortNumberValue = "port_number";
constexpr const char* kPortPathValue = "port_path";
constexpr const char* kNetTimeoutValue = "net_timeout";
constexpr const char* kRecentNetworkPortsValue = "recent_network_ports";
// SaveSettings trims recent_network_ports to this many names after putting the newest first.
constexpr std::size_t kRecentNetworkPorts = 5;

// The value is read as signed so that a negative parameter survives the store: "-1" saves through
// decimal as 4294967295 and loads here as "-1" again.
std::string decimalText(std::uint32_t stored) { return std::to_string(static_cast<std::int32_t>(stored)); }

// atol reads leading digits only and gives 0 for text without any, so "12ab" saves as 12 and a
// non-numeric value saves as 0.
long decimal(const std::string& text) { return std::atol(text.c_str()); }

// n of a port that is COMn: "COMn" itself or its device /dev/ttyS(n-1).
std::optional<std::uint32_t> comPortNumber(const std::string& portText) {
    constexpr std::string_view kSerialDevice = "/dev/ttyS";
    const std::string path = serialDevicePath(portText);
    // Only /dev/ttyS followed by at most six digits and no leading zero has a number, so each COM
    // number has one spelling and the sum below stays far inside 32 bits. The bare prefix,
    // /dev/ttyS01 and /dev/ttyUSB0 all go to port_path instead.
    if (path.size() <= kSerialDevice.size() || path.compare(0, kSerialDevice.size(), kSerialDevice) != 0)
        return std::nullopt;
    const std::string digits = path.substr(kSerialDevice.size());
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos ||
        (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    // Turns the device index into the COM number: /dev/ttyS0 gives 1 and /dev/ttyS2 gives 3.
    return static_cast<std::uint32_t>(std::stoul(digits)) + 1;
}

}  // namespace

NetRS485prg::NetRS485prg() : NetRS485prg(OpenSettings(SettingsScope::PerUser)) {}

NetRS485prg::NetRS485prg(std::shared_ptr<SettingsStore> settings) : settings_(std::move(settings)) {
    name_ = Text("IDS_STRING717");
}

NetRS485prg::~NetRS485prg() {
    if (loaded_) SaveSettings();
}

void NetRS485prg::InitParameters() {
    // The base creates the six settings first, and SetParameterText then only replaces their
    // texts; it does nothing for a name the base did not create.
    NetRS485::InitParameters();
    for (const StoredNumber& number : kStoredNumbers)
        SetParameterText(number.parameter,
                         decimalText(settings_->readInteger(number.valueName).value_or(number.fallback)));

    const std::uint32_t parity = settings_->readInteger(kParityValue).value_or(kParityCodeNone);
    const Parameter* parityParameter = FindParameter("PrtY");
    // This text stays when the stored code matches none of kParityCodes. Otherwise the code's
    // position in kParityCodes picks the enum text at the same position, the pairing that
    // SaveSettings reverses.
    std::string parityText = Text("IDS_STRING718");
    for (std::size_t i = 0; i < kParityCodes.size(); ++i)
        if (kParityCodes[i] == parity) parityText = parityParameter->EnumText(static_cast<int>(i));
    SetParameterText("PrtY", parityText);

    auto port = std::make_unique<Parameter>("Port");
    port->description = Text("IDS_STRING209");
    port->userEditable = 1;
    port->type = ListSerialPorts();
    // A non-empty port_path wins. Otherwise the stored number, or 1, becomes "COMn" and is shown
    // as its device path.
    const std::optional<std::string> path = settings_->readString(kPortPathValue);
    if (path && !path->empty())
        port->valueText = *path;
    else
        port->valueText = serialDevicePath("COM" + decimalText(settings_->readInteger(kPortNumberValue).value_or(1)));
    appendParameter(std::move(port));

    auto netTimeout = std::make_unique<Parameter>("N.tmo");
    netTimeout->description = Text("IDS_NET_TIMEOUT");
    netTimeout->userEditable = 1;
    netTimeout->type = "int";
    // A non-empty configurationValue lets N.tmo take part in a write with a negative mode; Port
    // has none, so it does not.
    netTimeout->configurationValue = decimalText(kDefaultNetTimeoutMs);
    netTimeout->valueText = decimalText(settings_->readInteger(kNetTimeoutValue).value_or(kDefaultNetTimeoutMs));
    appendParameter(std::move(netTimeout));

    // SetParameterText above marked every differing value as changed. Loading is not an edit, so
    // the flags are cleared and HasChanges reports none right after.
    ClearChanged();
    for (const auto& parameter : parameters_) parameter->hasAttributes = 0;
    loaded_ = true;
}

void NetRS485prg::SaveSettings() {
    for (const StoredNumber& number : kStoredNumbers)
        settings_->writeInteger(number.valueName,
                                static_cast<std::uint32_t>(decimal(GetParameterText(number.parameter))));

    if (const Parameter* parityParameter = FindParameter("PrtY")) {
        const std::vector<std::string> choices = typeElements(parityParameter->type);
        // Parity is saved by matching the shown text against the type's choices. A text that
        // matches none, such as the unmatched-code text set on load, writes nothing and the stored
        // code stays.
        for (std::size_t i = 0; i < kParityCodes.size() && i < choices.size(); ++i)
            if (parityParameter->valueText == choices[i]) {
                settings_->writeInteger(kParityValue, kParityCodes[i]);
                break;
            }
    }

    const std::string port = GetParameterText("Port");
    // A numbered port stores its number and drops port_path, so the number is what loads next
    // time. Any other non-empty port stores its path and leaves port_number alone, and an empty
    // port writes neither.
    if (const std::optional<std::uint32_t> number = comPortNumber(port)) {
        settings_->writeInteger(kPortNumberValue, *number);
        settings_->remove(kPortPathValue);
    } else if (!port.empty()) {
        settings_->writeString(kPortPathValue, port);
    }
    settings_->writeInteger(kNetTimeoutValue, netTimeoutMs());

    // Moves the port to the front without duplicating it, then trims the list: with a,b,c,d,e
    // saved, saving c gives c,a,b,d,e and saving f gives f,a,b,c,d.
    if (isNetworkPortName(port)) {
        std::vector<std::string> recent = recentNetworkPorts();
        std::erase(recent, port);
        recent.insert(recent.begin(), port);
        if (recent.size() > kRecentNetworkPorts) recent.resize(kRecentNetworkPorts);
        std::string lines;
        for (const std::string& name : recent) lines += name + "\n";
        settings_->writeString(kRecentNetworkPortsValue, lines);
    }
}

std::vector<std::string> NetRS485prg::recentNetworkPorts() const {
    std::vector<std::string> names;
    const std::string lines = settings_->readString(kRecentNetworkPortsValue).value_or("");
    std::size_t begin = 0;
    // Only text followed by a newline counts: empty lines are skipped and anything after the last
    // newline is dropped. With nothing stored the list is empty.
    for (std::size_t end; (end = lines.find('\n', begin)) != std::string::npos; begin = end + 1)
        if (end > begin) names.push_back(lines.substr(begin, end - begin));
    return names;
}

std::uint32_t NetRS485prg::netTimeoutMs() const {
    const long stored = decimal(GetParameterText("N.tmo"));
    // Non-numeric text reads as 0 and a negative value clamps to 0; values above kMaxNetTimeoutMs
    // are cut down to it.
    return static_cast<std::uint32_t>(std::clamp<long>(stored, 0, kMaxNetTimeoutMs));
}

LineSettings NetRS485prg::lineSettings() const {
    LineSettings line;
    // The port goes through serialDevicePath, so a parameter holding "COM3" reaches the link as a
    // device path. The rest of the line settings come from LineSettingsFrom on this element.
    line.portPath = serialDevicePath(GetParameterText("Port"));
    line.adapterMode = adapterMode_;
    line.netTimeoutMs = netTimeoutMs();
    return LineSettingsFrom(*this, line);
}

}  // namespace vantor
