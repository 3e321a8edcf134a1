/*
 * Parses command-line arguments into a settings record, a configuration file name and an error-log
 * path, all owned by the caller and reached through references. ParseParam sorts each argument:
 * after "--", or when it holds no options, it is the file, and only the first such argument is
 * kept. parseOptionArgument splits an option argument at "/", lowers each name and value and
 * dispatches through the kOptions table, while "elog" and "exitevent" take the raw rest of the
 * argument and end its parsing. Network options store a refused value in refusedNetworkOption for
 * a later check to report.
 */
#include "document/command_line_info.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace vantor {

namespace {

using OptionAction = void (*)(CommandLineSettings&, std::string_view value);

std::string lowered(std::string_view text) {
    std::string result(text);
    // Each char goes through unsigned char because passing a negative char to tolower is
    // undefined.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The number as "%i" reads it: leading blanks and a sign allowed, the base from the
// prefix, reading stops at the first character that does not belong. Text without
// digits gives 0 (not given); so does a number the field cannot hold, unless the caller
// asks to hear of it.
template <typename Field>
Field numberOf(std::string_view value, bool* unfit = nullptr) {
    const std::string text(value);
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtoll pick the base: "0x1F" gives 31, "017" gives 15, " -3" gives -3, and
    // "abc" gives 0 with end left at the start.
    const long long number = std::strtoll(text.c_str(), &end, 0);
    if (errno == ERANGE || number < std::numeric_limits<Field>::min() || number > std::numeric_limits<Field>::max()) {
        // Unfit is reported only when digits were read: "99999" for a field too narrow to hold it
        // is unfit, while text without digits never is.
        if (unfit) *unfit = end != text.c_str();
        return 0;
    }
    return static_cast<Field>(number);
}

// Overwrites any earlier refusal, so only the last refused option is kept.
void refuse(CommandLineSettings& s, std::string_view name, std::string_view value) {
    s.refusedNetworkOption = std::string(name) + ':' + std::string(value);
}

template <typename Field>
void networkNumber(CommandLineSettings& s, Field& field, std::string_view name, std::string_view value) {
    bool unfit = false;
    field = numberOf<Field>(value, &unfit);
    if (unfit) refuse(s, name, value);
    s.options |= kOptNetworkGiven;
}

// A text setting of the record: an empty value is ignored; one longer than the record
// holds is refused (a shortened address would reach another module).
void networkText(CommandLineSettings& s, std::string& field, std::size_t longest, std::string_view name,
                 std::string_view value) {
    if (value.empty()) return;
    if (value.size() > longest) {
        refuse(s, name, value);
        return;
    }
    field = value;
    s.options |= kOptNetworkGiven;
}

// The bit tells a given 0 from a coordinate that was never given.
void geometry(CommandLineSettings& s, std::int32_t& field, std::uint8_t bit, std::string_view value) {
    field = numberOf<std::int32_t>(value);
    s.geometry |= bit;
}

struct Option {
    std::string_view name;
    OptionAction action;
};

// Names are matched lowered, and applyOption runs every entry whose name matches, so each name
// appears once. Values arrive lowered, so "Even" or "ON" match too; unknown values are ignored,
// except by prty.
constexpr Option kOptions[] = {
    {"read", [](CommandLineSettings& s, std::string_view) { s.options |= kOptRead; }},
    {"write", [](CommandLineSettings& s, std::string_view) { s.options |= kOptWrite; }},
    {"calibrate", [](CommandLineSettings& s, std::string_view) { s.options |= kOptCalibrate; }},
    {"close", [](CommandLineSettings& s, std::string_view) { s.options |= kOptClose; }},
    {"aply", [](CommandLineSettings& s, std::string_view) { s.options |= kOptAply; }},
    {"port", [](CommandLineSettings& s, std::string_view v) { networkNumber(s, s.port, "port", v); }},
    {"bps", [](CommandLineSettings& s, std::string_view v) { networkNumber(s, s.baudRate, "bps", v); }},
    {"len", [](CommandLineSettings& s, std::string_view v) { networkNumber(s, s.dataBits, "len", v); }},
    {"alen", [](CommandLineSettings& s, std::string_view v) { networkNumber(s, s.addressLength, "alen", v); }},
    {"addr",
     [](CommandLineSettings& s, std::string_view v) { networkText(s, s.address, kAddressOptionLength, "addr", v); }},
    {"sbit",
     [](CommandLineSettings& s, std::string_view v) { networkText(s, s.stopBits, kStopBitsOptionLength, "sbit", v); }},
    {"prty",
     [](CommandLineSettings& s, std::string_view v) {
         // A parity the line cannot take voids the network settings given so far.
         const std::uint8_t parity = v == "even"  ? kParityOptionEven
                                     : v == "odd" ? kParityOptionOdd
                                     : v == "no"  ? kParityOptionNone
                                                  : 0;
         // Example: "/port:3/prty:mark" sets the port, then clears the network-given bit; a later
         // network option sets it again.
         if (parity == 0) {
             s.options &= ~kOptNetworkGiven;
             return;
         }
         s.parity = parity;
         s.options |= kOptNetworkGiven;
     }},
    {"rs485",
     [](CommandLineSettings& s, std::string_view v) {
         // Any other value leaves the adapter mode as it was.
         if (v == "auto") s.adapterMode = kAdapterOptionAuto;
         if (v == "off") s.adapterMode = kAdapterOptionOff;
         if (v == "on") s.adapterMode = kAdapterOptionOn;
     }},
    {"x", [](CommandLineSettings& s, std::string_view v) { geometry(s, s.x, kGeometryX, v); }},
    {"y", [](CommandLineSettings& s, std::string_view v) { geometry(s, s.y, kGeometryY, v); }},
    {"w", [](CommandLineSettings& s, std::string_view v) { geometry(s, s.w, kGeometryW, v); }},
    {"h", [](CommandLineSettings& s, std::string_view v) { geometry(s, s.h, kGeometryH, v); }},
    {"autoread",
     [](CommandLineSettings& s, std::string_view v) {
         // The later of two contrary options wins.
         if (v == "on") s.mode = static_cast<std::uint8_t>((s.mode & ~kModeAutoreadOff) | kModeAutoreadOn);
         if (v == "off") s.mode = static_cast<std::uint8_t>((s.mode & ~kModeAutoreadOn) | kModeAutoreadOff);
     }},
    {"silent",
     [](CommandLineSettings& s, std::string_view) {
         // Silent forces autoread off and keeps the silent bit; a later "/autoread:on" turns
         // autoread back on but leaves silent set.
         s.mode = static_cast<std::uint8_t>((s.mode & ~kModeAutoreadOn) | kModeAutoreadOff | kModeSilent);
     }},
    {"test", [](CommandLineSettings& s, std::string_view) { s.mode |= kModeTest; }},
};

constexpr std::string_view kErrorLogOption = "elog";
constexpr std::string_view kExitEventOption = "exitevent";

// The name of an option piece ("port" of "port:3"), lowered.
std::string optionName(std::string_view piece) { return lowered(piece.substr(0, piece.find(':'))); }

// Tells an option argument from an absolute file name that also starts with "/".
bool isOptionName(std::string_view name) {
    if (name == kErrorLogOption || name == kExitEventOption) return true;
    for (const Option& option : kOptions)
        if (option.name == name) return true;
    return false;
}

// Each end is stripped on its own: "\"a b" becomes "a b".
std::string_view withoutQuotes(std::string_view value) {
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    return value;
}

// The first piece of "/a/b" that is not empty, or an empty view.
std::string_view firstPiece(std::string_view options) {
    const std::size_t begin = options.find_first_not_of('/');
    if (begin == std::string_view::npos) return {};
    // Without a later slash, find gives npos and the length wraps to a huge value that substr
    // clamps to the end: "//read" gives "read".
    return options.substr(begin, options.find('/', begin) - begin);
}

}  // namespace

// Both constructors end in the same targets, so ParseParam fills the setup's members directly.
CmyCommandLineInfo::CmyCommandLineInfo(DocumentSetup& setup)
    : CmyCommandLineInfo(setup.commandLine, setup.commandLineFile, setup.errorLogPath) {}

CmyCommandLineInfo::CmyCommandLineInfo(CommandLineSettings& settings, std::string& file, std::string& errorLogPath)
    : settings_(settings), file_(file), errorLogPath_(errorLogPath) {}

void CmyCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    // Index 0 is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) ParseParam(argv[i]);
}

void CmyCommandLineInfo::ParseParam(std::string_view argument) {
    // An empty argument is neither option nor file.
    if (argument.empty()) return;
    if (!optionsEnded_) {
        if (argument == "--") {
            optionsEnded_ = true;
            return;
        }
        // After "--", arguments beginning with "/" or "-" reach the file branch too.
        if (parseOptionArgument(argument)) return;
    }
    // Later file arguments are dropped without notice.
    if (!fileTaken_) {
        file_ = argument;
        fileTaken_ = true;
    }
}

bool CmyCommandLineInfo::parseOptionArgument(std::string_view argument) {
    // A "-" argument always holds options; a "/" argument only when its first non-empty piece is
    // an option name. "/" alone has no first piece, so it counts as options with nothing to apply.
    if (argument.front() != '/' && argument.front() != '-') return false;
    std::string_view rest = argument.substr(1);
    if (argument.front() == '/') {
        const std::string_view first = firstPiece(rest);
        if (!first.empty() && !isOptionName(optionName(first))) return false;
    }
    // Example: "/read/port:3" gives the pieces "read" and "port:3", so "port" runs with "3"; empty
    // pieces from "//" are skipped.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (piece.empty()) continue;
        // Set for every non-empty piece, also for names no table entry matches, which applyOption
        // ignores.
        settings_.options |= kOptCommandLineMode;
        const std::string name = optionName(piece);
        const std::size_t colon = piece.find(':');
        const bool hasValue = colon != std::string_view::npos;
        if (name == kErrorLogOption || name == kExitEventOption) {
            // The value runs to the end of the argument, "/" and letter case kept.
            const auto valueStart = static_cast<std::size_t>(piece.data() - argument.data()) + colon + 1;
            applyNameOption(name, hasValue ? argument.substr(valueStart) : std::string_view());
            // Nothing after it in the same argument is parsed.
            break;
        }
        // Without a colon the value is empty: flags ignore it, number options read 0, text options
        // ignore it.
        applyOption(name, hasValue ? lowered(piece.substr(colon + 1)) : std::string());
    }
    return true;
}

void CmyCommandLineInfo::applyOption(std::string_view name, std::string_view value) {
    for (const Option& option : kOptions)
        if (option.name == name) option.action(settings_, value);
}

void CmyCommandLineInfo::applyNameOption(std::string_view name, std::string_view value) {
    const std::string_view text = withoutQuotes(value);
    // The event name is stored even when empty, so a later "exitevent" without a value clears an
    // earlier one.
    if (name == kExitEventOption) {
        exitEventName_ = text;
        return;
    }
    errorLogPath_ = text;
    if (text.empty()) return;
    // Emptied at once: the log holds this run's errors only.
    if (!std::ofstream(errorLogPath_, std::ios::binary | std::ios::trunc)) {
        // The failed path moves out of errorLogPath_, so the caller's path is empty while the name
        // stays readable.
        unwritableErrorLog_ = errorLogPath_;
        errorLogPath_.clear();
    }
}

}  // namespace vantor
