#pragma once
// The device link at frame level: builds a native request frame, exchanges it over the
// session's line with the retry rules, validates the reply and tells how the exchange
// ended, failures and device error replies in words too. Also sends short messages in
// the foreign protocols while connection recovery runs. Every exchange holds the frame
// lock, retries included, so frames of different threads never interleave.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/frame_tap.h"
#include "link/line_transport.h"
#include "link/link_session.h"
#include "link/outcome_text.h"
#include "protocol/foreign.h"
#include "protocol/reply_match.h"

namespace vantor {

inline constexpr int kDefaultTimeoutAttempts = 2;

class DeviceIO {
public:
    // The session keeps the outcome of this link's runs and outlives the link.
    explicit DeviceIO(LinkSession& session) : session_(session) {}
    DeviceIO(const DeviceIO&) = delete;
    DeviceIO& operator=(const DeviceIO&) = delete;

    LinkSession& session() const { return session_; }
    Line& line() const { return session_.line(); }
    std::recursive_mutex& frameLock() { return session_.frameLock(); }
    // The tap that sees every frame from now on, or nullptr for none. Returns once an
    // exchange in flight has finished, so the tap it replaces may then be destroyed.
    void setFrameTap(FrameTap* tap);

    // Link settings, taken once per exchange: the link reconfigures them under the link
    // lock while dialogs exchange under the frame lock alone.
    std::atomic<int> baseAddress = 0;    // "Addr"
    std::atomic<int> addressLength = 8;  // "A.Len": 11, or anything else for 8-bit addressing

    // The protocol the link speaks: native, except while connection recovery wakes a
    // module up in one of the foreign protocols. Read at every exchange.
    ProtocolMode protocolMode() const { return protocolMode_; }
    void setProtocolMode(ProtocolMode mode);

    // Attempts of an exchange the module leaves unanswered: two, or one where silence
    // is the usual answer (asking address after address for modules).
    std::atomic<int> timeoutAttempts = kDefaultTimeoutAttempts;

    // One native exchange at base address + offset (offset -1: address 255): Success
    // with the reply's data in `outData`, or how it failed. The reply's data is also
    // handed over when it is a device error or carries another hash.
    // The reply must come from the address asked and end with the last `echoedBytes`
    // of `data` (the data index it names); a reply to an earlier request is set aside
    // and the exchange waits on for its own within the same response time-out.
    ExchangeEnd ExchangeFrame(int requestBit, std::uint16_t hash, std::span<const std::uint8_t> data,
                              std::vector<std::uint8_t>& outData, int addressOffset = 0, std::size_t echoedBytes = 0);
    // The same, true on success; a failure puts its text, if it has one, in `errorText`.
    bool ExchangeFrame(int requestBit, std::uint16_t hash, std::span<const std::uint8_t> data,
                       std::vector<std::uint8_t>& outData, std::string& errorText, int addressOffset = 0,
                       std::size_t echoedBytes = 0);
    // The text of how an exchange of this link ended.
    // A line that went names why, where it knows.
    std::string outcomeText(const ExchangeEnd& end) const;

    // One exchange in the link's foreign protocol mode: the base address followed by
    // `bytes`; on kForeignOk `outData` holds the reply after its address. Returns a
    // ForeignStatus (kForeignRefused for addresses above 8 bits or in native mode).
    int ExchangeForeign(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& outData);

private:
    // The port vanished: the result flags say so.
    ExchangeEnd portDisconnected() const;
    // The transport of one exchange: seen through the tap, held in `tapped`, while one
    // is installed.
    LineTransport& exchangeLine(std::optional<TappedLine>& tapped, bool native, int frameAddressLength);
    // An adapter that hears its own transmission (a two-wire converter without echo
    // suppression) hands the request back before the reply: such a copy is skipped and
    // the reply awaited within the same response time-out. A read's reply never equals
    // its request, so every read tells whether the line echoes (the first exchange of
    // a connection is the identification's read); a write's reply does, so on an
    // echoing line its first copy is the echo. `status` is the Transact's; returns the
    // status of what `received` then holds.
    int skipEcho(LineTransport& line, const std::string& request, bool read, std::string& received, int status);
    // A well-formed reply that does not answer `current` but one of the requests sent
    // before it: a module or converter that answered late.
    bool isLateReply(const std::string& reply, const RequestSignature& current) const;
    void rememberRequest(const RequestSignature& request);

    LinkSession& session_;
    std::atomic<FrameTap*> frameTap_{nullptr};
    std::atomic<ProtocolMode> protocolMode_ = ProtocolMode::Native;
    // The last requests sent, whose late replies may still come (under the frame lock).
    static constexpr std::size_t kRememberedRequests = 16;
    std::deque<RequestSignature> earlierRequests_;
    bool lineEchoes_ = false;  // as the last read found it (under the frame lock)
};

}  // namespace vantor
