#include "link/device_io.h"

#include <algorithm>

#include "protocol/foreign.h"
#include "protocol/frame.h"

namespace vantor {

namespace {

// Attempts per failure kind before the exchange gives up (time-outs: the link's setting).
constexpr int kLineErrorAttempts = 17;
constexpr int kLostHeaderAttempts = 11;
// A read whose reply fails its check is asked once more; a write never is, as the
// module may have acted on it (a job must not start twice).
constexpr int kBadReplyReadAttempts = 2;

// Result flag values the exchange puts in place of the whole word.
constexpr std::uint32_t kFlagsPortNotOpened = 1u << kResultPortNotOpened;
constexpr std::uint32_t kFlagsNoAnswer = 1u << kResultNoAnswer;
constexpr std::uint32_t kFlagsTransmission = 1u << kResultTransmission;
constexpr std::uint32_t kFlagsDeviceError = 1u << kResultDeviceError;

bool startsWithHeader(const std::string& reply) { return reply.size() >= 2 && reply[0] == kFrameStart; }

// How the attempts of one exchange ended.
enum class LineOutcome { Reply, Disconnected, NoAnswer, LineErrors, NoHeader };

// What one exchange retries and how often.
struct RetryRules {
    int timeoutAttempts = kDefaultTimeoutAttempts;
    bool needsHeader = true;   // a reply without a frame header is a failure to retry
    int badReplyAttempts = 1;  // attempts while the reply fails its check
};

// Runs `attempt` (one request, its reply in `reply`, a TransactStatus) again while a
// failure kind has attempts left. `afterAttempt` sees every reply.
template <typename Attempt, typename AfterAttempt>
LineOutcome transactWithRetries(Attempt attempt, const RetryRules& rules, std::string& reply,
                                AfterAttempt afterAttempt) {
    int timeouts = 0, lineErrors = 0, lostHeaders = 0, badReplies = 0;
    for (;;) {
        const int status = attempt(reply);
        if (status == kTransactDisconnected) return LineOutcome::Disconnected;  // no attempt can help
        afterAttempt(reply);
        if (status == kTransactTimeout) {
            if (++timeouts < rules.timeoutAttempts) continue;
            return LineOutcome::NoAnswer;
        }
        if (status == kTransactLineError) {
            if (++lineErrors < kLineErrorAttempts) continue;
            return LineOutcome::LineErrors;
        }
        if (rules.needsHeader && !startsWithHeader(reply)) {
            if (++lostHeaders < kLostHeaderAttempts) continue;
            return LineOutcome::NoHeader;
        }
        ReceivedFrame frame;
        if (rules.needsHeader && ParseFrame(reply, frame) != FrameCheck::Ok && ++badReplies < rules.badReplyAttempts)
            continue;
        return LineOutcome::Reply;
    }
}

// The code of an "n.Err" reply: its first data byte, which the module sends signed.
// A code sets the result flags of `outcome` to 16.
std::optional<int> deviceErrorCode(std::span<const std::uint8_t> data, RunOutcome& outcome) {
    if (data.empty()) return std::nullopt;
    outcome.replaceResultFlags(kFlagsDeviceError);
    return data.front() < 0x80 ? data.front() : data.front() - 0x100;
}

}  // namespace

ExchangeEnd DeviceIO::portDisconnected() const {
    // The port must be opened anew before anything can reach the module.
    session_.outcome().replaceResultFlags(kFlagsPortNotOpened);
    return {ExchangeOutcome::PortDisconnected};
}

std::string DeviceIO::outcomeText(const ExchangeEnd& end) const {
    std::string text = ExchangeOutcomeText(end, session_.lineSettings().portPath);
    if (end.outcome == ExchangeOutcome::PortDisconnected) {
        if (const std::string reason = line().failureReason(); !reason.empty()) text += " (" + reason + ")";
    }
    return text;
}

bool DeviceIO::ExchangeFrame(int requestBit, std::uint16_t hash, std::span<const std::uint8_t> data,
                             std::vector<std::uint8_t>& outData, std::string& errorText, int addressOffset,
                             std::size_t echoedBytes) {
    const ExchangeEnd end = ExchangeFrame(requestBit, hash, data, outData, addressOffset, echoedBytes);
    if (end.succeeded()) return true;
    // An "n.Err" reply without a code has no words: the text stays as it was.
    if (std::string text = outcomeText(end); !text.empty()) errorText = std::move(text);
    return false;
}

ExchangeEnd DeviceIO::ExchangeFrame(int requestBit, std::uint16_t hash, std::span<const std::uint8_t> data,
                                    std::vector<std::uint8_t>& outData, int addressOffset, std::size_t echoedBytes) {
    FrameFields fields;
    fields.address = wireAddress(baseAddress, addressOffset);
    fields.addressLength = addressLength;
    fields.requestBit = requestBit != 0;
    fields.hash = hash;
    fields.data.assign(data.begin(), data.end());
    const auto request = BuildFrame(fields);
    if (!request) return {ExchangeOutcome::RequestTooLong};  // more data than the length field can carry

    std::lock_guard lock(frameLock());
    std::optional<TappedLine> tapped;
    LineTransport& line = exchangeLine(tapped, true, fields.addressLength);
    std::string reply;
    if (hash == kHashApply) {  // the module restarts its line: no reply to trust
        if (line.Transact(*request, reply) == kTransactDisconnected) return portDisconnected();
        outData.clear();
        return {};
    }
    const RequestSignature signature = RequestSignature::of(fields, echoedBytes);
    const auto attempt = [&](std::string& received) {
        int status = skipEcho(line, *request, fields.requestBit, received, line.Transact(*request, received));
        while (status == kTransactDone && isLateReply(received, signature)) status = line.Listen(received);
        return status;
    };
    const RetryRules rules{timeoutAttempts, true, fields.requestBit ? kBadReplyReadAttempts : 1};
    const auto outcome = transactWithRetries(attempt, rules, reply, [this](const std::string& received) {
        if (!received.empty() && received[0] == kFrameStart)
            session_.outcome().replaceResultFlagsIf(kFlagsNoAnswer, kFlagsTransmission);
    });
    rememberRequest(signature);
    switch (outcome) {
    case LineOutcome::Disconnected: return portDisconnected();
    case LineOutcome::NoAnswer:
        session_.outcome().replaceResultFlagsUnless(kFlagsTransmission, kFlagsNoAnswer);
        return {ExchangeOutcome::Timeout};
    case LineOutcome::LineErrors:
        session_.outcome().replaceResultFlags(kFlagsTransmission);
        return {ExchangeOutcome::LineErrors};
    case LineOutcome::NoHeader:
        session_.outcome().replaceResultFlags(kFlagsTransmission);
        return {ExchangeOutcome::LostHeader};
    case LineOutcome::Reply: break;
    }

    ReceivedFrame frame;
    // Too short, a length field that does not match, or a wrong checksum: all are a
    // reply that fails its check.
    if (ParseFrame(reply, frame) != FrameCheck::Ok) return {ExchangeOutcome::ChecksumError};
    outData = frame.data;
    if (frame.hash == kHashDeviceError)
        return {ExchangeOutcome::DeviceError, deviceErrorCode(frame.data, session_.outcome())};
    if (AnswersRequest(frame, signature)) return {};
    // Under the request's hash, but from another address or for another index: never
    // taken as this request's value.
    return {frame.hash == hash ? ExchangeOutcome::OtherRequest : ExchangeOutcome::OtherHash};
}

int DeviceIO::skipEcho(LineTransport& line, const std::string& request, bool read, std::string& received, int status) {
    if (status != kTransactDone) return status;
    const std::string_view echo = EchoOf(request);
    const bool copy = received == echo;
    if (read) lineEchoes_ = copy;
    if (!copy || !lineEchoes_) return status;
    // The rest of the echo (the line feed after a carriage return) comes before the reply.
    const std::string_view rest = std::string_view(request).substr(echo.size());
    status = line.Listen(received);
    if (status == kTransactDone && received.starts_with(rest)) received.erase(0, rest.size());
    return status;
}

bool DeviceIO::isLateReply(const std::string& reply, const RequestSignature& current) const {
    ReceivedFrame frame;
    if (ParseFrame(reply, frame) != FrameCheck::Ok || frame.hash == kHashDeviceError) return false;
    if (AnswersRequest(frame, current)) return false;
    return std::any_of(earlierRequests_.begin(), earlierRequests_.end(),
                       [&](const RequestSignature& earlier) { return AnswersRequest(frame, earlier); });
}

void DeviceIO::rememberRequest(const RequestSignature& request) {
    if (earlierRequests_.size() == kRememberedRequests) earlierRequests_.pop_front();
    earlierRequests_.push_back(request);
}

void DeviceIO::setFrameTap(FrameTap* tap) {
    frameTap_ = tap;
    std::lock_guard waitForExchange(frameLock());
}

LineTransport& DeviceIO::exchangeLine(std::optional<TappedLine>& tapped, bool native, int frameAddressLength) {
    FrameTap* const tap = frameTap_.load(std::memory_order_acquire);
    if (!tap) return line();
    return tapped.emplace(line(), *tap, native, frameAddressLength);
}

void DeviceIO::setProtocolMode(ProtocolMode mode) {
    protocolMode_ = mode;
    // Modbus RTU has no end character: the port takes what has arrived at the first one.
    line().setReplyEndsAtFirstCharacter(mode == ProtocolMode::ModbusRtu);
}

int DeviceIO::ExchangeForeign(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& outData) {
    const ProtocolMode mode = protocolMode_;
    if (addressLength > 8 || mode == ProtocolMode::Native) return kForeignRefused;
    std::vector<std::uint8_t> message{static_cast<std::uint8_t>(baseAddress.load())};
    message.insert(message.end(), bytes.begin(), bytes.end());
    const std::string request = WrapForeign(mode, message);

    std::lock_guard lock(frameLock());
    std::optional<TappedLine> tapped;
    std::string reply;
    LineTransport& line = exchangeLine(tapped, false, 8);
    // Foreign replies may equal their request: the native reads tell whether the line echoes.
    const auto attempt = [&](std::string& received) {
        return skipEcho(line, request, false, received, line.Transact(request, received));
    };
    const RetryRules rules{kDefaultTimeoutAttempts, false, 1};
    switch (transactWithRetries(attempt, rules, reply, [](const std::string&) {})) {
    case LineOutcome::Disconnected: return kForeignConnection;
    case LineOutcome::NoAnswer: return kForeignTimeout;
    case LineOutcome::LineErrors: return kForeignConnection;
    case LineOutcome::NoHeader:
    case LineOutcome::Reply: break;
    }
    std::vector<std::uint8_t> received;
    if (const int status = UnwrapForeign(mode, reply, received); status != kForeignOk) return status;
    if (received.front() != message.front()) return kForeignAddress;
    outData.assign(received.begin() + 1, received.end());
    return kForeignOk;
}

}  // namespace vantor
