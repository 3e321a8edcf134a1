/*
 * Probes a line address by address through a borrowed document link, then identifies each module
 * that answers. The constructor saves the link's settings source, base address, model, catalogue
 * flag and firmware, and the destructor puts them back. The link takes its settings from current_,
 * which probe and reach change. walk drives probe, and absence reports why the latest probe found
 * nothing.
 */
#include "line/line_walk.h"

#include "description/catalogue.h"

namespace vantor {

namespace {

// Characters came back that make no reply, as when two modules answer at once. A
// module's error reply ("n.Err") is none: a module answers it at the addresses it
// covers beside its own.
bool garbled(ExchangeOutcome outcome) {
    switch (outcome) {
    case ExchangeOutcome::LineErrors:
    case ExchangeOutcome::LostHeader:
    case ExchangeOutcome::ChecksumError:
    case ExchangeOutcome::OtherHash:
    case ExchangeOutcome::OtherRequest:
    case ExchangeOutcome::NotDecoded: return true;
    default: return false;
    }
}

}  // namespace

std::string FoundModule::modelText() const {
    return model == kNoModel ? "unknown (" + name + ")" : modelDisplayName(model);
}

std::string FoundModule::firmwareText() const {
    return version.major < 0 ? std::string("?") : std::to_string(version.major) + "." + std::to_string(version.minor);
}

LineWalk::LineWalk(CPlimoDoc& document, const LineSettings& line)
    : document_(document),
      line_(line),
      current_(line),
      previousSource_(document.link().linkSettingsSource),
      previousAddress_(document.link().frames().baseAddress),
      previousModel_(document.session().model()),
      previousCatalogueFixed_(document.device().catalogueFixed),
      previousFirmware_(document.device().firmware) {
    // The link now asks this walk for its settings, so each address set in current_ takes effect;
    // the destructor restores the previous source.
    document_.link().linkSettingsSource = [this] { return current_; };
}

LineWalk::~LineWalk() {
    ParameterLink& link = document_.link();
    link.linkSettingsSource = std::move(previousSource_);
    // The port is reopened only after reach changed the settings, and it opens at the link's own
    // settings because the source is already restored.
    if (reopened_) link.OpenPort(false);
    link.frames().baseAddress = previousAddress_;
    document_.session().setModel(previousModel_);
    document_.device().catalogueFixed = previousCatalogueFixed_;
    document_.device().firmware = previousFirmware_;
}

std::optional<FoundModule> LineWalk::probe(int address) {
    // The sampling and the other threads of the link wait between two addresses.
    std::lock_guard lock(document_.session().linkLock());
    current_.address = address;
    ParameterLink& link = document_.link();
    DeviceIO& frames = link.frames();
    frames.baseAddress = address;
    Parameter dev("dev");
    dev.type = "string";
    // One attempt per time-out keeps a silent address short; the default returns right after,
    // before identification with its retries.
    frames.timeoutAttempts = 1;
    const int probed = link.ExchangeParameter(1, &dev);
    frames.timeoutAttempts = kDefaultTimeoutAttempts;
    // Cleared on every probe, so absence describes only the latest one; lost_ stays set until
    // reach clears it.
    unreadable_.clear();
    if (probed != 0) {
        if (garbled(dev.outcome))
            unreadable_ = "answers that cannot be read (two modules at one address?): " + dev.errorText;
        if (dev.outcome == ExchangeOutcome::PortDisconnected || dev.outcome == ExchangeOutcome::PortUnusable)
            lost_ = "the line is gone: " + (dev.errorText.empty() ? link.PortFailureText() : dev.errorText);
        return std::nullopt;
    }

    Device& device = document_.device();
    // Catalogue and model are reset so IdentifyDevice picks the model afresh for this module; an
    // unrecognised name leaves found.model at kNoModel.
    device.catalogueFixed = false;
    device.session().setModel(kNoModel);
    FoundModule found;
    found.address = address;
    found.name = dev.valueText;
    if (device.IdentifyDevice(false) & kIdentifyRecognised) found.model = device.session().model();
    found.version = device.firmware;
    return found;
}

std::string LineWalk::absence() const {
    if (!lost_.empty()) return lost_;
    return unreadable_.empty() ? "missing from the line" : unreadable_;
}

void LineWalk::walk(int from, int to, const WalkHooks& hooks) {
    // The loop ends as soon as a probe reports the line lost. For from 1 to 3, progress gets
    // (1,1,3), (2,2,3) and (3,3,3).
    for (int address = from; address <= to && lost_.empty(); ++address) {
        if (hooks.stopped && hooks.stopped()) return;
        if (hooks.progress) hooks.progress(address, address - from + 1, to - from + 1);
        if (const std::optional<FoundModule> found = probe(address)) {
            if (hooks.found) hooks.found(*found);
        } else if (!unreadable_.empty() && hooks.unreadable) {
            hooks.unreadable(address, unreadable_);
        }
    }
}

bool LineWalk::reach(const LineSettings& settings) {
    lost_.clear();
    current_ = settings;
    reopened_ = true;
    document_.link().frames().baseAddress = settings.address;
    return document_.link().OpenPort(false) == 0;
}

}  // namespace vantor
