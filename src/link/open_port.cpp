// The link's line: its settings and its opening.

#include "link/parameter_link.h"
#include "text/texts.h"

namespace vantor {

ParameterLink::ParameterLink(LinkSession& session, UserInterface& ui) : session_(session), frames_(session), ui_(ui) {}

bool ParameterLink::portUsable() const { return session_.line().Usable(); }

int ParameterLink::ReopenLine() { return session_.line().Reopen(session().lineSettings()); }

int ParameterLink::CloseLine() { return session_.line().Close(); }

void ParameterLink::ConfigureLink(const LineSettings& settings, bool eightDataBits) {
    LineSettings configured = settings;
    if (eightDataBits) configured.dataBits = 8;
    session().setLineSettings(configured);
    frames_.baseAddress = settings.address;
    frames_.addressLength = settings.addressLength;
    networkSettingsChanged = false;
}

std::string ParameterLink::PortFailureText() const {
    std::string text = FormatText(Text("IDS_STRING164"), session_.lineSettings().portPath);
    if (const std::string reason = session_.line().failureReason(); !reason.empty()) text += "\n" + reason;
    return text;
}

int ParameterLink::OpenPort(bool showMessage) {
    std::lock_guard lock(session().linkLock());
    // Without a source the line keeps the settings it was given by hand.
    if (linkSettingsSource) ConfigureLink(linkSettingsSource(), eightDataBitsOnly);
    const LineSettings settings = session().lineSettings();
    const int result = session_.line().Reopen(settings);
    if (result == 0) {
        session().outcome().clearResultBit(kResultPortNotOpened);
        return 0;
    }
    session().outcome().setResultBit(kResultPortNotOpened);
    // "silent" keeps the message away; it does not keep the port shut.
    if (showMessage && session().choices.showPortFailures)
        ui_.message(PortFailureText(), Text("IDS_STRING163"), MessageIcon::Error, MessageButtons::Ok);
    return result;
}

}  // namespace vantor
