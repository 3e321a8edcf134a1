/*
 * Builds a module session for a command. addOptions registers the link options, which record what
 * was given. finishOptions lays that over the saved network settings and applies a fixed model and
 * tracing. open checks and opens the port, and chooseModel and loadTree identify the module and
 * build its tree. The order is scan, then finishOptions, then open, as scanModuleOptions and
 * another() do. The saved settings are never changed, because the link reads its settings from the
 * session's own line_.
 */
#include "cli/module_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "description/catalogue.h"
#include "document/command_line_start.h"
#include "document/frame_trace.h"
#include "params/module_baud_rates.h"
#include "platform/port_name.h"
#include "platform/serial_port.h"
#include "platform/string_utils.h"
#include "text/texts.h"

namespace vantor::cli {

// Printed after each module command's own usage text on a usage error.
extern const char kLinkOptionsUsage[] =
    "Link options (not given: the saved program network settings; defaults 9600 8N1,\n"
    "address 16, 8-bit addressing):\n"
    "  --port NAME      serial device (COMn means /dev/ttyS(n-1)), or a serial device\n"
    "                   server: rfc2217://HOST:PORT sends our line settings to it;\n"
    "                   tcp://HOST:PORT keeps the server's own (ours are not sent)\n"
    "  --net-timeout MS added to every wait for a reply on a network line (default 300)\n"
    "  --baud N         line speed, one a module runs at; --parity none|even|odd,\n"
    "                   --data-bits 5..8, --stop-bits 1|2\n"
    "  --addr N         module address; --alen 8|11 address length\n"
    "  --adapter MODE   auto: the adapter switches direction itself; rts: the program\n"
    "                   drives RTS while it sends\n"
    "  --model NAME|INDEX  the model by hand; without it \"dev\" identifies it\n"
    "  --elog FILE      append the error lines of failed exchanges to FILE\n"
    "  --trace          one line on stderr for every frame sent and received\n"
    "Exit status 0 success, 1 failure (message on stderr), 2 bad usage.\n";

namespace {

// Why the port cannot be used, or empty when it opens.
std::string portProblem(const std::string& path) {
    // A missing path is reported before any open is tried.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "does not exist";
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK keeps open from
    // waiting on a serial line's modem signals. The descriptor only serves the check and is closed
    // at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // EBUSY is given its own wording; any other failure uses the system's error text.
    if (fd < 0) return errno == EBUSY ? "is in use by another program" : std::strerror(errno);
    const bool terminal = ::isatty(fd);
    ::close(fd);
    return terminal ? std::string() : "is not a terminal";
}

}  // namespace

// A confirmed session answers every yes/no question Yes without asking. Warnings and errors go to
// the stderr interface, and information text goes to stdout, answered Ok.
MessageAnswer ModuleUserInterface::message(const std::string& text, const std::string& caption, MessageIcon icon,
                                           MessageButtons buttons) {
    if (confirmed && (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel))
        return MessageAnswer::Yes;
    if (icon != MessageIcon::Information) return StderrUserInterface::message(text, caption, icon, buttons);
    // Lines end in LF on a terminal, the last one too.
    std::string lines = text;
    replaceAll(lines, "\r\n", "\n");
    if (lines.empty() || lines.back() != '\n') lines += '\n';
    std::fputs(lines.c_str(), stdout);
    return MessageAnswer::Ok;
}

// What the command line gave; the rest comes from the saved settings.
struct ModuleSession::Given {
    bool trace = false;
    std::vector<std::string> ports;  // in the order given; the last one counts where one line is meant
    std::optional<std::uint32_t> baud, parity, dataBits, stopBits;
    std::optional<AdapterMode> adapter;
    std::optional<std::uint32_t> netTimeout;
    std::optional<int> address, addressLength;
    int model = kNoModel;
};

// --trace: every frame as a line on stderr, written by the thread that exchanged it.
class ModuleSession::TraceLines : public FrameTap {
public:
    // The trace formats frames with the document's description and the link's codec context.
    explicit TraceLines(CPlimoDoc& document) : trace_(document.description(), document.link().codecContext) {}
    void onFrame(const FrameRecord& record) override { std::fprintf(stderr, "%s\n", trace_.line(record).c_str()); }

private:
    FrameTrace trace_;
};

TerminalFrontEnd::TerminalFrontEnd(ModuleUserInterface& ui) {
    // The ui calls back into this object, so the front end must outlive every progress call the ui
    // makes.
    ui.onProgress = [this](const std::string& line, int position) { progress(line, position); };
}

// A progress line exists only while a task is waited on. It is made under the mutex, the wait runs
// without the lock so progress calls from the task's thread can take it, and the line is removed
// afterwards so later progress is ignored.
std::optional<TaskOutcome> TerminalFrontEnd::RunWaitDialog(OperationCode, Device& device) {
    {
        std::lock_guard lock(mutex_);
        line_.emplace();
        total_ = device.link().progressTotal;
    }
    std::optional<TaskOutcome> outcome = device.WaitTask();
    std::lock_guard lock(mutex_);
    line_.reset();
    return outcome;
}

void TerminalFrontEnd::progress(const std::string& line, int position) {
    std::lock_guard lock(mutex_);
    // Empty progress text and progress outside a wait show nothing.
    if (line_ && !line.empty()) line_->show(position, total_, line);
}

// Command-line mode is set only for commands that talk to a module.
DocumentSetup CommandDocumentSetup(bool talksToModule) {
    DocumentSetup setup;
    setup.highestAccessLevel = true;
    if (talksToModule) setup.commandLine.options = kOptCommandLineMode;
    return setup;
}

// The stop callback captures this and reaches document_. Members are built in declaration order,
// so document_ must be declared before endOnSignal_.
ModuleSession::ModuleSession()
    : given_(std::make_unique<Given>()),
      endOnSignal_(document_.session().outcome(), [this] { StopLinkForExit(document_.session()); }) {}

// Threads are stopped before the frame tap is removed, so no thread calls into trace_ as it goes.
// The line is closed last.
ModuleSession::~ModuleSession() {
    device().StopThreads();
    link().frames().setFrameTap(nullptr);
    link().CloseLine();
}

// The callbacks capture the Given object held through given_, whose address stays fixed while the
// session lives.
void ModuleSession::addOptions(cmdline::Scanner& scanner) {
    Given& g = *given_;
    // Every --port is kept, an empty one too, although the empty one is reported as an error.
    scanner.value("--port", [&g](const std::string& value) {
        g.ports.push_back(value);
        return value.empty() ? std::string("--port needs a device path or a network port name") : std::string();
    });
    scanner.number("--net-timeout", 0u, kMaxNetTimeoutMs, [&g](std::uint32_t ms) { g.netTimeout = ms; });
    scanner.value("--baud", [&g](const std::string& value) {
        // The value is parsed between 0 and the highest listed rate, and must then be one of the
        // listed module rates; 9600 passes, while 9601 is within the bounds but rejected.
        const auto rate = cmdline::parseWhole<std::uint32_t>(value, 0, kModuleBaudRates.back());
        if (!rate || !isModuleBaudRate(*rate))
            return "baud rate " + value + " is not supported (" + moduleBaudRateList(", ") + ")";
        g.baud = *rate;
        return std::string();
    });
    scanner.value("--parity", [&g](const std::string& value) {
        static const std::map<std::string, std::uint32_t> kCodes = {
            {"none", kParityCodeNone}, {"even", kParityCodeEven}, {"odd", kParityCodeOdd}};
        const auto code = kCodes.find(value);
        if (code != kCodes.end()) g.parity = code->second;
        return code != kCodes.end() ? std::string() : "--parity takes none, even or odd";
    });
    scanner.number("--data-bits", 5u, 8u, [&g](std::uint32_t bits) { g.dataBits = bits; });
    scanner.number("--stop-bits", 1u, 2u, [&g](std::uint32_t bits) { g.stopBits = bits; });
    // Any address up to 2047 is accepted here, whatever --alen says.
    scanner.number("--addr", 0, 2047, [&g](int address) { g.address = address; });
    scanner.value("--alen", [&g](const std::string& value) {
        const bool good = value == "8" || value == "11";
        if (good) g.addressLength = value == "8" ? 8 : 11;
        return good ? std::string() : "--alen takes 8 or 11";
    });
    scanner.value("--adapter", [&g](const std::string& value) {
        const bool good = value == "auto" || value == "rts";
        // rts selects kAdapterZk7, which open() refuses on a network line.
        if (good) g.adapter = value == "rts" ? kAdapterZk7 : kAdapterAuto;
        return good ? std::string() : "--adapter takes auto or rts";
    });
    scanner.value("--model", [&g](const std::string& value) {
        // findModel returns a negative value for an unknown name, which gives the range message
        // for 0 .. kModelCount - 1.
        g.model = findModel(value);
        return g.model >= 0 ? std::string()
                            : cmdline::rangeMessage("--model", value, 0, kModelCount - 1, "a model name or index");
    });
    scanner.flag("--trace", [&g] { g.trace = true; });
    // Stored straight in the document's session choices rather than in Given, so another() copies
    // it separately.
    scanner.value("--elog", [this](const std::string& value) {
        document_.session().choices.errorLogPath = value;
        return std::string();
    });
}

// Each given option replaces only its own field. Saved 9600 8N1 with --baud 19200 gives 19200 8N1.
// Of several ports, the last one is used.
LineSettings ModuleSession::lineOver(LineSettings line) const {
    const Given& g = *given_;
    if (!g.ports.empty()) line.portPath = serialDevicePath(g.ports.back());
    line.baudRate = g.baud.value_or(line.baudRate);
    line.parityCode = g.parity.value_or(line.parityCode);
    line.dataBits = g.dataBits.value_or(line.dataBits);
    line.stopBits = g.stopBits.value_or(line.stopBits);
    line.address = g.address.value_or(line.address);
    line.addressLength = g.addressLength.value_or(line.addressLength);
    if (g.adapter) line.adapterMode = g.adapter;
    line.netTimeoutMs = g.netTimeout.value_or(line.netTimeoutMs);
    return line;
}

// One line per --port, each with line_'s settings and that port's path. With no --port, the
// session's own line alone.
std::vector<LineSettings> ModuleSession::givenLines() const {
    std::vector<LineSettings> lines;
    for (const std::string& port : given_->ports) {
        LineSettings line = line_;
        line.portPath = serialDevicePath(port);
        lines.push_back(line);
    }
    if (lines.empty()) lines.push_back(line_);
    return lines;
}

std::size_t ModuleSession::portsGiven() const { return given_->ports.size(); }

// Copies the options, error log path and confirmation, then finishes its own options. The copy
// thus builds its own line from the saved settings and gets its own trace.
std::unique_ptr<ModuleSession> ModuleSession::another() const {
    auto session = std::make_unique<ModuleSession>();
    *session->given_ = *given_;
    session->document_.session().choices.errorLogPath = document_.session().choices.errorLogPath;
    session->ui_.confirmed = ui_.confirmed;
    session->finishOptions();
    return session;
}

// Must run after the scan and before open(). A --model fixes the catalogue so identification does
// not replace it.
void ModuleSession::finishOptions() {
    line_ = lineOver(document_.networkSettings().lineSettings());
    const Given& g = *given_;
    if (g.model != kNoModel) {
        document_.session().setModel(g.model);
        device().catalogueFixed = true;
    }
    // The options hold for this command only: the saved settings stay as they are.
    link().linkSettingsSource = [this] { return line_; };
    if (g.trace) {
        trace_ = std::make_unique<TraceLines>(document_);
        link().frames().setFrameTap(trace_.get());
    }
}

bool ModuleSession::open() {
    // A network port skips the local device checks, but RTS driving is refused because a network
    // line has no RTS.
    if (isNetworkPortName(line_.portPath)) {
        if (line_.adapterMode == kAdapterZk7) {
            std::fprintf(stderr, "vantorctl: --adapter rts drives RTS of a local port; a network line has none\n");
            return false;
        }
    } else if (const std::string problem = portProblem(line_.portPath); !problem.empty()) {
        std::fprintf(stderr, "vantorctl: port %s %s\n", line_.portPath.c_str(), problem.c_str());
        return false;
    }
    // The link's own failure text is printed when the checks passed but the open still fails.
    if (link().OpenPort(false) != 0) {
        std::fprintf(stderr, "%s\n", link().PortFailureText().c_str());
        return false;
    }
    return true;
}

bool ModuleSession::chooseModel(bool showReport) {
    // Also reads "ver", which the description's "#if ver" lines compare.
    const int flags = device().IdentifyDevice(showReport);
    if (device().catalogueFixed) return !showReport || ui_.messageCount() == 0;
    if (flags & kIdentifyRecognised) return true;
    // An answer from an unknown model and no answer at all get different messages. With
    // showReport, no line is printed for the silent case.
    if (flags & kIdentifyAnswered)
        std::fprintf(stderr, "vantorctl: the module at address %d is not a known model\n", line_.address);
    else if (!showReport)
        std::fprintf(stderr, "%s\n", Text("IDS_STRING262").c_str());
    return false;
}

int ModuleSession::model() const { return document_.session().model(); }

bool ModuleSession::loadTree() {
    // Once a signal ended the command, no new tree is built.
    if (EndOnSignal::ended()) return false;  // no tree work after SIGTERM or Ctrl+C
    // The message count is compared so that a message already shown by the document is not
    // followed by a second one.
    const int before = ui_.messageCount();
    if (!document_.OnNewDocument()) {
        if (ui_.messageCount() == before)
            std::fprintf(stderr, "vantorctl: no description of model %s\n", modelDisplayName(model()).c_str());
        return false;
    }
    return true;
}

std::string ModuleSession::modelLine(int model) {
    // For example, "Model: X (3)" for model 3 if its display name were X.
    return "Model: " + modelDisplayName(model) + " (" + std::to_string(model) + ")";
}

// Returns 0 after finishing the session's options. Otherwise it returns the usage error's status,
// and finishOptions does not run. Leftover words are refused unless wanted, and several --port
// values are refused unless the session allows several lines.
int scanModuleOptions(const char* command, const char* usage, const Arguments& args, cmdline::Scanner& scanner,
                      ModuleSession& session, std::vector<std::string>& words, bool wordsWanted) {
    session.addOptions(scanner);
    std::string error = scanner.scan(args, words);
    if (error.empty() && !wordsWanted && !words.empty()) error = "unexpected argument '" + words.front() + "'";
    if (error.empty() && !session.severalLines && session.portsGiven() > 1)
        error = "--port is given more than once; this command talks on one line";
    if (!error.empty()) return usageError(command, error, (std::string(usage) + kLinkOptionsUsage).c_str());
    session.finishOptions();
    return 0;
}

}  // namespace vantor::cli
