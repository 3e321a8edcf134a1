/*
 * Turns how an exchange ended into the words the person reads: most outcomes map straight to a
 * table key, while module error codes and foreign statuses go through their own lookups below. A
 * DeviceError or ForeignStatus without a code yields an empty string, as do the outcomes that have
 * no words of their own.
 */
#include "link/outcome_text.h"

#include "protocol/device_errors.h"
#include "protocol/foreign.h"
#include "text/texts.h"

namespace vantor {

std::string ExchangeOutcomeText(const ExchangeEnd& end, const std::string& portName) {
    switch (end.outcome) {
    case ExchangeOutcome::Success:
    case ExchangeOutcome::NotEncoded:
    case ExchangeOutcome::NoSetter: return {};
    case ExchangeOutcome::Timeout: return Text("IDS_NOCARRIER");
    case ExchangeOutcome::LineErrors: return Text("IDS_STRING453");
    case ExchangeOutcome::LostHeader: return Text("IDS_STRING454");
    case ExchangeOutcome::ChecksumError: return Text("IDS_STRING456");
    case ExchangeOutcome::OtherHash: return Text("IDS_STRING457");
    case ExchangeOutcome::OtherRequest: return Text("IDS_REPLY_OTHER_REQUEST");
    case ExchangeOutcome::DeviceError: return end.code ? DeviceErrorMessage(*end.code) : std::string();
    case ExchangeOutcome::ForeignStatus: {
        std::string text;
        if (end.code) ForeignStatusText(*end.code, text);
        return text;
    }
    case ExchangeOutcome::RequestTooLong: return Text("IDS_STRING867");
    case ExchangeOutcome::PortUnusable: return Text("IDS_STRING458");
    // The disconnected text is a format whose argument is the port's name, so the message says
    // which line went away.
    case ExchangeOutcome::PortDisconnected: return FormatText(Text("IDS_PORT_DISCONNECTED"), portName);
    case ExchangeOutcome::NotDecoded: return Text("IDS_NODECODING_ANSWER");
    case ExchangeOutcome::NoData: return Text("IDS_NODATAMSG");
    case ExchangeOutcome::AttributeLength: return Text("IDS_STRING459");
    }
    // Reached only for an outcome value outside the listed cases; such a value gets no text.
    return {};
}

std::string DeviceErrorMessage(int code) {
    const DeviceErrorKey error = deviceErrorKey(code);
    // An unknown code has no text of its own, so the code number is formatted into the key's text
    // for the person to see.
    if (!error.known) return FormatText(Text(error.key), code);
    std::string text = Text(error.key);
    if (error.levelDigit) {
        // The table's text ends in "level "; its lookup trims that blank away.
        if (!text.empty() && text.back() != ' ') text += ' ';
        // The level is a single digit character: levelDigit 3, for example, appends '3' after the
        // blank.
        text += static_cast<char>('0' + error.levelDigit);
    }
    return text;
}

bool ForeignStatusText(int status, std::string& errorText) {
    const char* key = nullptr;
    switch (status) {
    case kForeignTimeout: key = "IDS_NOCARRIER"; break;
    case kForeignConnection: key = "IDS_STRING224"; break;
    case kForeignChecksum: key = "IDS_STRING222"; break;
    case kForeignAddress: key = "IDS_STRING221"; break;
    case kForeignIncorrect: key = "IDS_STRING223"; break;
    // Clearing the out-parameter means a text left from an earlier call never passes for this
    // status's text.
    default: errorText.clear(); return false;
    }
    errorText = Text(key);
    return true;
}

}  // namespace vantor
