/*
 * Turns recorded frames of the device link into readable trace lines. fields splits a record into
 * columns: elapsed time since the trace was made, direction, address, parameter name, request
 * kind, raw hex data, a decoded value and an outcome text. line then pads the head columns and
 * appends the tails that are not empty. Names are found by the frame's 16-bit name hash in a map
 * that is learnt lazily and learnt again when the description's root branch changes. Records
 * without a parsed frame show their raw characters, escaped.
 */
#include "document/frame_trace.h"

#include <cstdio>

#include "link/outcome_text.h"
#include "platform/string_utils.h"
#include "protocol/frame.h"
#include "protocol/name_hash.h"
#include "text/texts.h"

namespace vantor {

namespace {

// An indexed parameter's data ends in a two-byte index, high byte first. It is cut off before
// decoding and shown after the name.
constexpr std::size_t kIndexBytes = 2;
// "JuRD" replies carry three bytes after the value that are not decoded.
constexpr std::size_t kJournalTrailer = 3;

// Names the protocol itself uses, described or not; a description's entry wins.
struct ProtocolName {
    const char* name;
    const char* type;
};
// An empty type keeps the name known but leaves its value undecoded; of these entries, only dev
// and ver get decoded, as strings.
const ProtocolName kProtocolNames[] = {
    {"n.Err", ""}, {"M.s.t.r.", ""}, {"APLY", ""}, {"dev", "string"}, {"ver", "string"}, {"tdev", ""},
};

std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char byte[4];
    for (const std::uint8_t b : bytes) {
        // The four-byte buffer holds a space, two hex digits and the terminator. The first byte
        // gets no leading space, so {0x0A, 0xFF} becomes "0A FF".
        std::snprintf(byte, sizeof byte, text.empty() ? "%02X" : " %02X", b);
        text += byte;
    }
    return text;
}

// Characters as they came, control and non-ASCII characters escaped.
std::string escapedCharacters(const std::string& characters) {
    std::string text;
    char escaped[5];
    for (const char c : characters) {
        const auto code = static_cast<unsigned char>(c);
        // The frame end shows as \r and a backslash is written as \x5C, so every backslash in the
        // text starts an escape. Five bytes fit "\x", two digits and the terminator.
        if (c == kFrameEnd) {
            text += "\\r";
        } else if (code >= 32 && code < 127 && c != '\\') {
            text += c;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            text += escaped;
        }
    }
    return text;
}

// A frame that ends as an exchange can end takes the exchange's words; a line error, a
// port gone or a port that failed under one frame have words of their own.
std::string outcomeText(const FrameRecord& record) {
    switch (record.outcome) {
    // A sent frame that went through has no outcome text; only replies say it went well.
    case FrameOutcome::Ok: return record.direction == FrameDirection::Sent ? "" : Text("IDS_TRACE_OK");
    case FrameOutcome::Echo: return Text("IDS_TRACE_ECHO_SKIPPED");
    case FrameOutcome::LineError: return Text("IDS_TRACE_LINE_ERROR");
    case FrameOutcome::Disconnected: return Text("IDS_TRACE_DISCONNECTED");
    case FrameOutcome::Failed: return Text("IDS_STRING224");
    // Outcomes an exchange can also end with reuse its wording through a one-off ExchangeOutcome;
    // a device error also passes the module's error code.
    case FrameOutcome::Timeout: return ExchangeOutcomeText({ExchangeOutcome::Timeout});
    case FrameOutcome::NoHeader: return ExchangeOutcomeText({ExchangeOutcome::LostHeader});
    case FrameOutcome::ChecksumError: return ExchangeOutcomeText({ExchangeOutcome::ChecksumError});
    case FrameOutcome::OtherHash: return ExchangeOutcomeText({ExchangeOutcome::OtherHash});
    case FrameOutcome::DeviceError: return ExchangeOutcomeText({ExchangeOutcome::DeviceError, record.deviceErrorCode});
    }
    // Reached only for a value outside the enumeration.
    return {};
}

std::string kindText(const FrameRecord& record) {
    if (record.outcome == FrameOutcome::Echo) return Text("IDS_TRACE_ECHO");
    if (record.direction == FrameDirection::Received) return Text("IDS_TRACE_REPLY");
    // This is reached only with a frame present, because fields returns before calling it when the
    // record has none.
    return Text(record.frame->requestBit ? "IDS_TRACE_READ" : "IDS_TRACE_WRITE");
}

}  // namespace

FrameTrace::FrameTrace(const TreeDescription& description, const CodecContext& context)
    : description_(description), context_(context), origin_(std::chrono::steady_clock::now()) {}

void FrameTrace::learnNames() const {
    // The map is rebuilt when it was never built or when the root branch pointer differs from the
    // one it was built for.
    if (namesLearnt_ && namesOf_ == description_.rootBranch) return;
    names_.clear();
    // The built trees know each parameter's codec type and whether it is indexed.
    for (const DescBranch* tree : {description_.rootBranch, description_.scannersBranch})
        if (tree)
            tree->ForEachParameter([&](Parameter& p, const std::string&) {
                // emplace keeps the first entry for a hash. The built trees therefore win over
                // description parameters, and both win over the protocol names; names colliding on
                // one hash keep whichever came first.
                names_.emplace(hash_name(p.name), Described{p.name, p.type, p.indexed != 0});
            });
    for (const DescParameter& entry : description_.descriptionParameters) {
        // A leading '!' is dropped, so both the hash and the shown name are of the name without
        // it.
        const std::string name = !entry.name.empty() && entry.name.front() == '!' ? entry.name.substr(1) : entry.name;
        names_.emplace(hash_name(name), Described{name, "", false});
    }
    for (const ProtocolName& known : kProtocolNames)
        names_.emplace(hash_name(known.name), Described{known.name, known.type, false});
    namesOf_ = description_.rootBranch;
    namesLearnt_ = true;
}

const FrameTrace::Described* FrameTrace::described(std::uint16_t hash) const {
    learnNames();
    const auto found = names_.find(hash);
    return found == names_.end() ? nullptr : &found->second;
}

std::string FrameTrace::decodedValue(const Described& parameter, const TappedFrame& frame, bool reply) const {
    std::size_t length = frame.data.size();
    // std::min keeps the subtractions from wrapping. For example, an indexed JuRD reply with 4
    // data bytes leaves 4-2=2, then 2-min(2,3)=0, so no value is decoded.
    if (parameter.indexed) length -= std::min(length, kIndexBytes);
    if (reply && equalsIgnoringCase(parameter.name, "JuRD")) length -= std::min(length, kJournalTrailer);
    if (parameter.type.empty() || length == 0) return {};
    MyConverter converter(parameter.name);
    converter.type = parameter.type;
    std::string text;
    // Any converter failure gives an empty value rather than an error.
    if (converter.ConvertFromData(frame.data.data(), static_cast<int>(length), text, context_) != kConvertOk) return {};
    return text;
}

FrameTraceFields FrameTrace::fields(const FrameRecord& record) const {
    FrameTraceFields fields;
    char time[32];
    // Milliseconds since the trace was constructed, with three decimals: 1.5 ms later prints
    // "1.500".
    std::snprintf(time, sizeof time, "%.3f", std::chrono::duration<double, std::milli>(record.time - origin_).count());
    fields.time = time;
    fields.direction = record.direction == FrameDirection::Sent ? "->" : "<-";
    fields.outcome = outcomeText(record);
    // Without a parsed frame there is no address, name or kind; only the characters and the
    // outcome show.
    if (!record.frame) {
        fields.data = escapedCharacters(record.characters);
        return fields;
    }
    const TappedFrame& frame = *record.frame;
    fields.address = std::to_string(frame.address);
    fields.kind = kindText(record);
    fields.data = hexBytes(frame.data);
    const Described* parameter = described(frame.hash);
    if (!parameter) {
        char hash[8];
        // An unknown hash prints as "0x" and four hex digits, such as 0x1A2B. Eight bytes hold
        // those six characters and the terminator.
        std::snprintf(hash, sizeof hash, "0x%04X", frame.hash);
        fields.name = hash;
        return fields;
    }
    fields.name = parameter->name;
    if (parameter->indexed && frame.data.size() >= kIndexBytes) {
        const std::size_t at = frame.data.size() - kIndexBytes;
        // Index bytes 0x01 0x02 append ":258" to the name.
        fields.name += ":" + std::to_string(frame.data[at] << 8 | frame.data[at + 1]);
    }
    // A read request carries no value, and a reply that is not the parameter's has none.
    const bool carriesValue =
        record.direction == FrameDirection::Sent ? !frame.requestBit : record.outcome == FrameOutcome::Ok;
    // Only a received frame has the JuRD trailer removed before decoding.
    if (carriesValue) fields.value = decodedValue(*parameter, frame, record.direction == FrameDirection::Received);
    return fields;
}

std::string FrameTrace::line(const FrameRecord& record) const { return line(fields(record)); }

std::string FrameTrace::line(const FrameTraceFields& fields) {
    char head[96];
    // Time is right-aligned in 10 and address in 4, while name and kind are left-aligned in 10 and
    // 5. Longer texts widen their column, and the 96-byte buffer truncates a head that runs past
    // it.
    std::snprintf(head, sizeof head, "%10s ms  %s  %4s  %-10s  %-5s", fields.time.c_str(), fields.direction.c_str(),
                  fields.address.c_str(), fields.name.c_str(), fields.kind.c_str());
    std::string text = head;
    for (const std::string& tail : {fields.data, fields.value.empty() ? "" : "= " + fields.value, fields.outcome})
        if (!tail.empty()) text += "  " + tail;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace vantor
