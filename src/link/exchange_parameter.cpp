// ExchangeParameter: one parameter read or written, with its access attributes, its
// data index and the conversion of its value; the network name "CHAr*" as its four
// character elements.

#include "link/parameter_link.h"
#include "params/network_name.h"
#include "params/type_names.h"
#include "protocol/name_hash.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {

namespace {

// Attribute requests go out under this single hash, and the parameter's own hash travels in their
// data instead.
const std::uint16_t kHashAttributes = hash_name("M.s.t.r.");
constexpr int kNetworkNameElements = 4;
// "JuRD" replies carry three bytes after the value that are not decoded.
constexpr int kJournalTrailer = 3;
// An indexed parameter's data ends in its data index, and both request and reply carry these two
// bytes.
constexpr int kIndexBytes = 2;

// The high byte goes first, so index 0x0102 appends 0x01 then 0x02, and bits above 16 are dropped.
// The parameter hash in attribute requests is appended the same way.
void appendIndex(Bytes& data, int index) {
    data.push_back(static_cast<std::uint8_t>(index >> 8 & 0xFF));
    data.push_back(static_cast<std::uint8_t>(index & 0xFF));
}

// The report shows a byte as a character where it is one in any text encoding.
int shownCharacter(std::uint8_t byte) { return byte >= 32 && byte < 127 ? byte : '.'; }

// Adds one line per byte, in order, formatted from the text under `key` with the byte's position,
// its value twice and its shown character. An empty buffer adds nothing.
void reportBytes(std::vector<std::string>& report, const char* key, const Bytes& bytes) {
    const std::string format = Text(key);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        report.push_back(
            FormatTextArgs(format, static_cast<int>(i), int{bytes[i]}, unsigned{bytes[i]}, shownCharacter(bytes[i])));
}

// A foreign exchange's status as an outcome: a time-out is one in any protocol.
ExchangeEnd foreignEnd(int status) {
    switch (status) {
    case kForeignOk: return {};
    case kForeignTimeout: return {ExchangeOutcome::Timeout};
    default: return {ExchangeOutcome::ForeignStatus, status};
    }
}

}  // namespace

void ParameterLink::setOutcome(Parameter& parameter, const ExchangeEnd& end) const {
    parameter.SetError(frames_.outcomeText(end), end);
}

bool ParameterLink::attributesSwitchOn() const { return ui_.option(OptionSwitch::SendAttributes); }

// Returns 0 or a kExchange code in native mode, but the ForeignStatus in a foreign mode, so the
// result's meaning depends on the mode.
int ParameterLink::ExchangeParameter(int requestBit, Parameter* parameter, std::vector<std::string>* report) {
    if (!portUsable()) {
        if (parameter) setOutcome(*parameter, {ExchangeOutcome::PortUnusable});
        return kExchangePortUnusable;
    }
    // In a foreign mode no parameter is exchanged at all: only the request NativeModeRequest
    // builds for that mode is sent, and this also happens when the parameter is null.
    if (const ProtocolMode mode = frames_.protocolMode(); mode != ProtocolMode::Native) {
        Bytes reply;
        const int status = frames_.ExchangeForeign(NativeModeRequest(mode), reply);
        if (parameter) setOutcome(*parameter, foreignEnd(status));
        return status;
    }
    // A null parameter in native mode gets the unusable-port code, as this method has no other
    // code for it.
    if (!parameter) return kExchangePortUnusable;
    // Clearing the error first keeps an earlier failure from staying on a parameter that now
    // succeeds.
    parameter->ClearError();
    if (equalsIgnoringCase(parameter->name, "CHAr*")) return exchangeNetworkName(requestBit, *parameter, report);
    return exchangeNative(requestBit, *parameter, report);
}

int ParameterLink::exchangeNative(int requestBit, Parameter& parameter, std::vector<std::string>* report) {
    // Attributes go along only when the parameter has them, the send-attributes option is on and
    // sampling is not prepared.
    const bool attributesDue = parameter.hasAttributes && attributesSwitchOn() && !parameter.SamplingPrepared();
    Bytes reply;
    if (const int result = exchangeOnWire(requestBit, parameter, attributesDue, report, reply)) return result;

    // The value's length is what is left after the trailers. A 10-byte indexed "JuRD" reply leaves
    // 10-3-2 = 5 bytes, and a negative count is clamped to 0.
    int count = static_cast<int>(reply.size());
    if (equalsIgnoringCase(parameter.name, "JuRD")) count -= kJournalTrailer;
    if (parameter.indexed) count -= kIndexBytes;
    if (parameter.StoreFromData(reply.data(), std::max(count, 0), codecContext) == kConvertImpossible) {
        setOutcome(parameter, {ExchangeOutcome::NotDecoded});
        parameter.valueText.clear();
        return kExchangeNotDecoded;
    }
    // On success the change flags are cleared, because the parameter now matches the module.
    parameter.valueChanged = parameter.editableChanged = parameter.ownerChanged = 0;
    return 0;
}

int ParameterLink::exchangeOnWire(int requestBit, Parameter& parameter, bool attributesDue,
                                  std::vector<std::string>* report, Bytes& reply) {
    // A failed attribute exchange stops here, before the value is sent.
    if (attributesDue)
        if (const int result = exchangeAttributes(requestBit, parameter)) return result;

    Bytes data;
    // Request bit 0 writes, and only then is the value text encoded. A read sends only the index,
    // if there is one.
    if (requestBit == 0) {
        const int converted = parameter.ConvertToData(parameter.valueText, data);
        // Without a report the frame goes out with whatever data came out.
        if (report && converted == kConvertRejected) {
            report->push_back(FormatText(Text("IDS_STRING460"), parameter.name));
            setOutcome(parameter, {ExchangeOutcome::NoSetter});
            return kExchangeNoSetter;
        }
        if (report && converted == kConvertImpossible) {
            report->push_back(Text("IDS_STRING461"));
            setOutcome(parameter, {ExchangeOutcome::NotEncoded});
            return kExchangeNotEncoded;
        }
        // For any other result that is not OK, a note is added to the report but the frame is
        // still sent.
        if (report && converted != kConvertOk) report->push_back(Text("IDS_STRING462"));
    }
    if (parameter.indexed) appendIndex(data, parameter.dataIndex);
    if (report) {
        report->push_back(FormatText(Text("IDS_STRING463"), static_cast<long long>(data.size())));
        reportBytes(*report, "IDS_STRING464", data);
    }
    // The module answers an indexed parameter with the index after the value.
    if (const ExchangeEnd end = frames_.ExchangeFrame(requestBit, hash_name(parameter.name), data, reply,
                                                      parameter.addressOffset, parameter.indexed ? kIndexBytes : 0);
        !end.succeeded()) {
        // The frame link's outcome text goes on the parameter, because kExchangeFrameFailed alone
        // does not say why the exchange failed.
        setOutcome(parameter, end);
        return kExchangeFrameFailed;
    }
    if (report) {
        reportBytes(*report, "IDS_STRING465", reply);
        report->push_back(FormatText(Text("IDS_STRING466"), static_cast<long long>(reply.size())));
    }
    return 0;
}

int ParameterLink::exchangeAttributes(int requestBit, Parameter& parameter) {
    // Attributes are written only by those allowed to, and only along with a value.
    const int attributeBit = session_.choices.attributeWriting && requestBit == 0 ? 0 : 1;
    // A write starts with one attribute byte: bit 0 set when editable, bit 1 set when not
    // manufacturer-owned. An editable parameter that is not manufacturer-owned gives 3, and a read
    // sends no attribute byte.
    Bytes data;
    if (attributeBit == 0)
        data.push_back(static_cast<std::uint8_t>((parameter.manufacturerOwned ? 0 : 2) | (parameter.editable ? 1 : 0)));
    // Only the low byte of the data index goes out here, after a zero high byte.
    if (parameter.indexed) {
        data.push_back(0);
        data.push_back(static_cast<std::uint8_t>(parameter.dataIndex & 0xFF));
    }
    appendIndex(data, hash_name(parameter.name));

    // The reply: the attribute byte, then the index and hash the request named.
    const std::size_t named = attributeBit == 0 ? data.size() - 1 : data.size();
    // The reply must end with every byte sent after the attribute byte: all but the first byte on
    // a write, and all of the data on a read.
    Bytes reply;
    if (const ExchangeEnd end =
            frames_.ExchangeFrame(attributeBit, kHashAttributes, data, reply, parameter.addressOffset, named);
        !end.succeeded()) {
        setOutcome(parameter, end);
        return kExchangeAttributesFailed;
    }
    // The expected size is the attribute byte plus two hash bytes, plus two index bytes when
    // indexed (1+2+2 = 5).
    if (reply.size() != (parameter.indexed ? 5u : 3u)) {
        setOutcome(parameter, {ExchangeOutcome::AttributeLength});
        return kExchangeAttributeLength;
    }
    // The reply's bits mean what they meant in the request: bit 0 is editable, and a clear bit 1
    // means manufacturer-owned.
    parameter.editable = reply[0] & 0x01;
    parameter.manufacturerOwned = (reply[0] & 0x02) ? 0 : 1;
    parameter.editableChanged = parameter.ownerChanged = 0;
    return 0;
}

int ParameterLink::exchangeNetworkName(int requestBit, Parameter& parameter, std::vector<std::string>* report) {
    // The codes start zeroed and are filled only on a write, since a read never encodes the name.
    NetworkNameCodes codes{};
    if (requestBit == 0)
        if (const NetworkNameError error = encodeNetworkName(parameter.valueText, codes);
            error != NetworkNameError::None) {
            parameter.SetError(networkNameMessage(error), {ExchangeOutcome::NotEncoded});
            return kExchangeNotEncoded;
        }
    // The name is rebuilt from what the module answers for each character.
    parameter.valueText.clear();
    // The option is read once for all four elements, and unlike a single parameter, hasAttributes
    // and sampling are not checked.
    const bool attributesDue = attributesSwitchOn();
    // Each element is an indexed int at consecutive data indexes, so a name at index 10 exchanges
    // CHAr at indexes 10, 11, 12 and 13.
    for (int i = 0; i < kNetworkNameElements; ++i) {
        Parameter element("CHAr");
        element.type = "int";
        element.indexed = 1;
        element.dataIndex = parameter.dataIndex + i;
        element.addressOffset = parameter.addressOffset;
        element.editable = parameter.editable;
        element.manufacturerOwned = parameter.manufacturerOwned;
        if (requestBit == 0) element.valueText = std::to_string(codes[static_cast<std::size_t>(i)]);

        Bytes reply;
        const int result = exchangeOnWire(requestBit, element, attributesDue, report, reply);
        // Once an element's attribute exchange got through, its attributes are copied to the name,
        // even if the value exchange then failed.
        if (attributesDue && result != kExchangeAttributesFailed && result != kExchangeAttributeLength) {
            parameter.editable = element.editable;
            parameter.manufacturerOwned = element.manufacturerOwned;
        }
        // The first element that fails ends the loop. Its error moves to the name, and any
        // characters already appended stay in valueText.
        if (result) {
            parameter.TakeError(element);
            return result;
        }
        // The reply must hold more than the index, and its first byte must be a character code the
        // name accepts.
        if (reply.size() <= static_cast<std::size_t>(kIndexBytes) ||
            !appendNetworkNameCharacter(reply[0], parameter.valueText)) {
            parameter.SetError(networkNameCodeMessage(), {ExchangeOutcome::NotDecoded});
            return kExchangeNotDecoded;
        }
    }
    parameter.valueChanged = parameter.editableChanged = parameter.ownerChanged = 0;
    return 0;
}

}  // namespace vantor
