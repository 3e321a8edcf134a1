#pragma once
// An exchange engine on the line of an in-process virtual module, every request frame
// recorded with the adapter mode it went out in, and a user interface whose option
// switches the test sets. Header-only: the test programs link the virtual module.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "elements/line_settings.h"
#include "link/line.h"
#include "link/link_session.h"
#include "protocol/frame.h"
#include "protocol/name_hash.h"
#include "sim/clock.h"
#include "sim/description_table.h"
#include "sim/in_process_line.h"
#include "sim/module_line.h"
#include "sim/virtual_module.h"
#include "support/recording_ui.h"

namespace vantor::test {

// Passes every call on to the line it wraps; a test line overrides what it watches. A
// line that wraps a recorder hands it over as a Line&, as the copy constructor would
// otherwise be chosen.
class PassOnLine : public Line {
public:
    explicit PassOnLine(Line& line) : line_(line) {}
    int Transact(std::string_view request, std::string& reply) override { return line_.Transact(request, reply); }
    int Listen(std::string& reply) override { return line_.Listen(reply); }
    int open(const LineSettings& settings) override { return line_.Open(settings); }
    int reopen(const LineSettings& settings) override { return line_.Reopen(settings); }
    int Close() override { return line_.Close(); }
    bool Usable() const override { return line_.Usable(); }
    std::string failureReason() const override { return line_.failureReason(); }
    AdapterMode adapterMode() const override { return line_.adapterMode(); }
    void setAdapterMode(AdapterMode mode) override { line_.setAdapterMode(mode); }
    bool replyEndsAtFirstCharacter() const override { return line_.replyEndsAtFirstCharacter(); }
    void setReplyEndsAtFirstCharacter(bool ends) override { line_.setReplyEndsAtFirstCharacter(ends); }
    LineTimeouts timeouts() const override { return line_.timeouts(); }
    bool applyTimeouts(const LineTimeouts& timeouts) override { return line_.applyTimeouts(timeouts); }

private:
    Line& line_;
};

// Passes everything on to the line it wraps and keeps what was sent.
class RecordingLine : public PassOnLine {
public:
    struct Sent {
        std::string frame;
        AdapterMode adapterMode;
    };

    explicit RecordingLine(Line& line) : PassOnLine(line) {}
    int Transact(std::string_view request, std::string& reply) override {
        sent.push_back({std::string(request), adapterMode()});
        return PassOnLine::Transact(request, reply);
    }

    // The native frames sent, parsed (foreign requests are left out).
    std::vector<ReceivedFrame> frames() const {
        std::vector<ReceivedFrame> result;
        for (const Sent& s : sent) {
            ReceivedFrame frame;
            if (ParseFrame(s.frame, frame) == FrameCheck::Ok) result.push_back(frame);
        }
        return result;
    }
    std::size_t framesWithHash(std::uint16_t hash) const {
        std::size_t count = 0;
        for (const ReceivedFrame& frame : frames()) count += frame.hash == hash;
        return count;
    }

    std::vector<Sent> sent;
};

// A line without a module on it: every request times out.
class DeadLine : public Line {
public:
    int Transact(std::string_view, std::string& reply) override {
        reply.clear();
        return open_ ? kTransactTimeout : kTransactFailed;
    }
    int open(const LineSettings&) override {
        open_ = true;
        return 0;
    }
    int Close() override {
        open_ = false;
        return 0;
    }
    bool Usable() const override { return open_; }

private:
    bool open_ = false;
};

class SwitchingUserInterface : public RecordingUserInterface {
public:
    bool option(OptionSwitch which) const override {
        const auto it = switches.find(which);
        return it != switches.end() && it->second;
    }
    void setOption(OptionSwitch which, bool on) override { switches[which] = on; }

    std::map<OptionSwitch, bool> switches;
};

// The session every bench starts from: no model, no result bits, attribute writing
// allowed (the access level the program starts with), interactive.
inline SessionChoices benchSessionChoices() {
    SessionChoices choices;
    choices.attributeWriting = true;
    return choices;
}

// The table of a model's shipped description.
inline sim::ParameterTable shippedTable(int model, const std::string& firmware = "1.0") {
    std::string error;
    auto table = sim::tableFromDescription(model, VANTOR_BIN_DIR "/vantor.dat", firmware, error);
    if (!table) throw std::runtime_error(error);
    return std::move(*table);
}

// The parameter link and the device over it on a virtual module's line. The link is set
// to the module's settings and its line is open.
struct ModuleBench {
    explicit ModuleBench(int model, sim::ParameterTable table, std::optional<ProtocolMode> asleep = std::nullopt,
                         const std::string& firmware = "1.0", sim::NetworkSettings settings = {16, 8, {}})
        : module(model, std::move(table), settings, firmware, clock),
          moduleLine(module, sim::FaultInjector({}, 1), asleep),
          line(moduleLine),
          recorder(line) {
        session.attachLine(&recorder);
        linkSettings.portPath = "in-process";
        linkSettings.address = settings.address;
        linkSettings.addressLength = settings.addressLength;
        link.linkSettingsSource = [this] { return linkSettings; };
        link.OpenPort(false);
        recorder.sent.clear();
    }

    SwitchingUserInterface ui;
    LinkSession session{benchSessionChoices()};
    ParameterLink link{session, ui};
    Device device{link};
    LineSettings linkSettings;
    sim::ManualClock clock;
    sim::VirtualModule module;
    sim::ModuleLine moduleLine;
    sim::InProcessLine line;
    RecordingLine recorder;
};

}  // namespace vantor::test
