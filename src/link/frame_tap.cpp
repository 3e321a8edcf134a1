/*
 * Wraps a line so that each request and reply of an exchange becomes a FrameRecord for the tap.
 * Transact records the request, passes it on and records the reply, while Listen records only the
 * reply. A reply equal to the request's echo is held in copy_ rather than handed over: the next
 * Listen releases it marked Echo, and the next Transact or the destructor releases it unchanged.
 * Native frames are parsed, so their records carry the frame fields and, for device errors, a
 * signed code.
 */
#include "link/frame_tap.h"

#include "protocol/frame.h"

namespace vantor {

namespace {

// Any status not listed here, kTransactDone included, counts as Ok.
FrameOutcome outcomeOfStatus(int status) {
    switch (status) {
    case kTransactTimeout: return FrameOutcome::Timeout;
    case kTransactLineError: return FrameOutcome::LineError;
    case kTransactDisconnected: return FrameOutcome::Disconnected;
    case kTransactFailed: return FrameOutcome::Failed;
    default: return FrameOutcome::Ok;
    }
}

}  // namespace

FrameRecord TappedLine::record(FrameDirection direction, std::string_view characters) const {
    FrameRecord record;
    record.time = std::chrono::steady_clock::now();
    record.direction = direction;
    record.characters = characters;
    // Foreign-protocol frames keep only their raw characters and are never parsed.
    if (!native_) return record;
    ReceivedFrame parsed;
    switch (ParseFrame(characters, parsed)) {
    case FrameCheck::Ok: break;
    case FrameCheck::NoHeader: record.outcome = FrameOutcome::NoHeader; return record;
    case FrameCheck::BadLength:
    case FrameCheck::BadChecksum: record.outcome = FrameOutcome::ChecksumError; return record;
    }
    record.frame = TappedFrame{parsed.address(addressLength_), parsed.requestBit(), parsed.hash, parsed.data};
    if (parsed.hash == kHashDeviceError && !parsed.data.empty()) {
        record.outcome = FrameOutcome::DeviceError;
        const int code = parsed.data.front();
        // The first data byte taken as a signed byte, so 0xFE gives -2.
        record.deviceErrorCode = code < 0x80 ? code : code - 0x100;
    }
    return record;
}

TappedLine::~TappedLine() { releaseCopy(false); }

int TappedLine::Transact(std::string_view request, std::string& reply) {
    // A copy still held here was not followed by a Listen, so it was the real reply and is handed
    // over unchanged before the new request.
    releaseCopy(false);
    const FrameRecord sent = record(FrameDirection::Sent, request);
    lastSent_ = sent.frame;
    lastRequest_ = request;
    tap_.onFrame(sent);
    const int status = line_.Transact(request, reply);
    tapReply(status, reply);
    return status;
}

int TappedLine::Listen(std::string& reply) {
    releaseCopy(true);
    const int status = line_.Listen(reply);
    tapReply(status, reply);
    return status;
}

void TappedLine::releaseCopy(bool echo) {
    if (!copy_) return;
    if (echo) copy_->outcome = FrameOutcome::Echo;
    tap_.onFrame(*copy_);
    copy_.reset();
}

void TappedLine::tapReply(int status, const std::string& reply) {
    // A failed transaction is recorded with empty characters.
    FrameRecord received = record(FrameDirection::Received, status == kTransactDone ? std::string_view(reply) : "");
    if (status == kTransactDone && reply == EchoOf(lastRequest_)) {
        copy_ = std::move(received);
        return;
    }
    if (status != kTransactDone)
        received.outcome = outcomeOfStatus(status);
    else if (received.outcome == FrameOutcome::Ok && received.frame && lastSent_ &&
             received.frame->hash != lastSent_->hash)
        received.outcome = FrameOutcome::OtherHash;
    tap_.onFrame(received);
}

}  // namespace vantor
