#pragma once
// Who is on a line, one address after another, through a document's link: one "dev"
// per address with a single response time-out, since most addresses are silent; a
// module that answers is identified with the usual retries. Finding, backing up,
// auditing and restoring a line all walk it this way, in vantorctl and in the desktop
// program alike.

#include <functional>
#include <optional>
#include <string>

#include "document/configuration_document.h"
#include "elements/line_settings.h"

namespace vantor {

struct FoundModule {
    int address = 0;
    int model = kNoModel;  // kNoModel: answered, but with a name no model has
    std::string name;      // what "dev" answered
    FirmwareVersion version;
    std::string networkName;  // empty unless read (ReadNetworkName)
    // "KQ-16", or "unknown (NAME)".
    std::string modelText() const;
    // "1.0", or "?" when "ver" was not read.
    std::string firmwareText() const;
};

// What a walk tells and asks as it goes; any may be left empty.
struct WalkHooks {
    std::function<void(int address, int done, int total)> progress;  // before each address
    std::function<bool()> stopped;                                   // asked before each address
    std::function<void(const FoundModule&)> found;                   // at once: the link then talks to it
    // An address where something answered that cannot be read; why.
    std::function<void(int address, const std::string& why)> unreadable;
};

// Holds the document's link on `line` (the address changing as the walk goes) for its
// lifetime. Afterwards the link is as it was: its settings source, the address it asks
// and the identified model and firmware come back, and a port the walk opened at other
// settings is opened at the link's own again.
class LineWalk {
public:
    LineWalk(CPlimoDoc& document, const LineSettings& line);
    ~LineWalk();
    LineWalk(const LineWalk&) = delete;
    LineWalk& operator=(const LineWalk&) = delete;

    CPlimoDoc& document() { return document_; }
    // The settings the walk started with (the address aside).
    const LineSettings& line() const { return line_; }

    // The module at `address`, which the link then talks to (its model is the
    // document's); none when it is silent, or when what answered cannot be read.
    std::optional<FoundModule> probe(int address);
    // After a probe that found none: "missing from the line" for a silent address,
    // why what answered cannot be read (replies garbled, as by two modules at one
    // address), or that the line is gone.
    std::string absence() const;
    // Why the line cannot be asked any more (the port vanished or cannot be used): a
    // walk ends there. Empty while the line holds.
    const std::string& lost() const { return lost_; }
    // Probes `from` .. `to` until `hooks.stopped` says so or the line is lost.
    void walk(int from, int to, const WalkHooks& hooks);
    // Talks at `settings` from now on (a module that applied new network settings), or
    // at the walk's own line again; false when the port cannot be opened with them.
    bool reach(const LineSettings& settings);
    bool reachLine() { return reach(line_); }

private:
    CPlimoDoc& document_;
    LineSettings line_;
    LineSettings current_;
    std::function<LineSettings()> previousSource_;
    int previousAddress_;
    int previousModel_;
    bool previousCatalogueFixed_;
    FirmwareVersion previousFirmware_;
    bool reopened_ = false;
    std::string unreadable_;
    std::string lost_;
};

}  // namespace vantor
