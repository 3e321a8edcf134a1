/*
 * Tests how DeviceIO carries out one frame exchange with a module over a LinkSession. It builds
 * the request frame for its base address and address length, sends it through the session's line,
 * checks the reply, retries according to the outcome, and records a result flag in the session's
 * outcome. Two benches drive it. A pseudo-terminal peer, whose responder turns each request into
 * reply bytes, gives real timing, echo and hang-up. A ScriptedLine attached to the session returns
 * fixed statuses and replies, for serial errors and exact retry counts. The last group checks the
 * words given to each outcome, each device error code and each foreign-protocol status.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "link/device_io.h"
#include "protocol/foreign.h"
#include "protocol/frame.h"
#include "protocol/name_hash.h"
#include "support/pty_peer.h"
#include "text/texts.h"

namespace vantor {
namespace {

using test::PtyPeer;
using Bytes = std::vector<std::uint8_t>;

// The parameter hash used by the reads and writes here. A reply under any other hash, except the
// device-error one, counts as another parameter's.
constexpr std::uint16_t kAddr = 0x9F62;

// Builds a reply frame as the module at address 16 with 8-bit addressing sends it, with the
// request bit clear. The data passed in stays short enough for the builder to succeed, so its
// result is dereferenced without a check.
std::string replyFrame(std::uint16_t hash, Bytes data) { return *BuildFrame({16, 8, false, hash, std::move(data)}); }

// ---- over a pseudo-terminal -------------------------------------------------------

class ExchangeOverPty : public ::testing::Test {
protected:
    // Address 16 matches replyFrame, so replies built there count as this module's. The port path
    // reaches the session before serve() opens the line.
    void SetUp() override {
        device.baseAddress = 16;
        settings.portPath = peer.devicePath();
        session.setLineSettings(settings);
    }
    // Stops the peer thread even when a test fails early. Tests whose responder refers to their
    // own locals also stop it themselves, before those locals go out of scope.
    void TearDown() override { peer.stop(); }
    // The splitter tells the peer where one request ends, by default at a carriage return. ASSERT
    // is used because nothing after this can run without an open line.
    void serve(PtyPeer::Responder responder, PtyPeer::Splitter splitter = PtyPeer::upToCarriageReturn) {
        peer.start(std::move(responder), std::move(splitter));
        ASSERT_EQ(session.line().Open(settings), 0);
    }
    // Requests the peer has read: the echo of the sync line comes back only after
    // everything sent before it was recorded.
    std::size_t requestsSeen() {
        std::string echo;
        EXPECT_EQ(session.line().Transact(PtyPeer::kSync, echo), kTransactDone);
        return peer.requestCount();
    }
    // A read, with request bit 1 and no data.
    bool readAddr(Bytes& data, std::string& error) { return device.ExchangeFrame(1, kAddr, {}, data, error); }

    PtyPeer peer;
    LineSettings settings;
    LinkSession session;
    DeviceIO device{session};
};

TEST_F(ExchangeOverPty, ReadsAValue) {
    serve([](const std::string& request) {
        // Only this exact read frame is answered, so any change in how the request is encoded
        // leaves the read without a reply.
        return request == "#HGHGPVMIRPTK\r" ? replyFrame(kAddr, {0x00, 0x10}) : "";
    });
    Bytes data;
    std::string error = "untouched";
    EXPECT_TRUE(readAddr(data, error));
    EXPECT_EQ(data, (Bytes{0x00, 0x10}));
    // On success the error string is left as it was, not cleared.
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(session.outcome().resultFlags(), 0u);
}

TEST_F(ExchangeOverPty, NoAnswerIsSentTwiceThenTimeOut) {
    // A silent module is asked once more after the first time-out, and then the exchange fails
    // with flag 4.
    serve([](const std::string&) { return std::string(); });
    Bytes data;
    std::string error;
    EXPECT_FALSE(readAddr(data, error));
    EXPECT_EQ(error, Text("IDS_NOCARRIER"));
    EXPECT_EQ(error, "Time-out error");
    EXPECT_EQ(session.outcome().resultFlags(), 4u);
    EXPECT_EQ(requestsSeen(), 2u);
}

TEST_F(ExchangeOverPty, LostHeaderIsSentElevenTimes) {
    // The reply does not start as a frame header does. That case is retried much more than a
    // time-out, eleven sends in all, and it sets flag 8.
    serve([](const std::string&) { return std::string("XHGHG\r"); });
    Bytes data;
    std::string error;
    EXPECT_FALSE(readAddr(data, error));
    EXPECT_EQ(error, Text("IDS_STRING454"));
    EXPECT_EQ(error, "Frame header is lost");
    EXPECT_EQ(session.outcome().resultFlags(), 8u);
    EXPECT_EQ(requestsSeen(), 11u);
}

TEST_F(ExchangeOverPty, ApplySucceedsWithoutAReply) {
    serve([](const std::string&) { return std::string(); });
    Bytes data{0x55};
    std::string error;
    // A write of the apply hash expects no reply: the silent line counts as success, the data that
    // held 0x55 comes back empty, and the frame is sent once.
    EXPECT_TRUE(device.ExchangeFrame(0, kHashApply, {}, data, error));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(requestsSeen(), 1u);
    // The apply frame goes out with the request bit clear and no data.
    EXPECT_EQ(peer.requests().front(), *BuildFrame({16, 8, false, kHashApply, {}}));
}

TEST_F(ExchangeOverPty, DeviceErrorReply) {
    serve([](const std::string&) { return replyFrame(kHashDeviceError, {0x35}); });
    Bytes data;
    std::string error;
    EXPECT_FALSE(readAddr(data, error));
    EXPECT_EQ(error, "Parameter index out of range");
    EXPECT_EQ(data, Bytes{0x35});
    // A reply under the device-error hash carries the module's code as its data. 0x35 gives its
    // text, the raw byte is returned in data, and flag 16 is set.
    EXPECT_EQ(session.outcome().resultFlags(), 16u);
}

// The module line vanishes while the exchange waits for the reply (the far end of the
// pseudo-terminal closed): the exchange ends at once, with no further attempt.
TEST_F(ExchangeOverPty, VanishedPortEndsTheExchangeAtOnce) {
    // The promise makes the main thread hang up only after the request has reached the peer, so
    // the hang-up falls inside the wait for the reply.
    std::promise<void> requested;
    serve([&](const std::string&) {
        requested.set_value();
        return std::string();
    });
    const std::string port = settings.portPath;
    // The exchange runs on its own thread because it blocks while it waits for a reply that never
    // comes.
    auto exchange = std::async(std::launch::async, [&] {
        Bytes data;
        std::string error;
        readAddr(data, error);
        return error;
    });
    requested.get_future().wait();
    peer.hangUp();
    const std::string error = exchange.get();
    EXPECT_EQ(error, FormatText(Text("IDS_PORT_DISCONNECTED"), port));
    EXPECT_EQ(error, "Serial port " + port + " was closed or disconnected");
    // Flag 2 with a single request, and the line is left unusable, so later exchanges fail without
    // using it.
    EXPECT_EQ(session.outcome().resultFlags(), 2u);
    EXPECT_EQ(peer.requestCount(), 1u);
    EXPECT_FALSE(session.line().Usable());
}

// A module that answers later than the link waits: the reply to one request comes
// while the link waits for the next. `index` is the request's data index (two bytes).
std::string indexedReply(const std::string& request) {
    ReceivedFrame frame;
    if (ParseFrame(request, frame) != FrameCheck::Ok || frame.data.size() != 2) return {};
    // Only well-formed requests with two data bytes get an answer. The reply data is 100 plus the
    // low index byte, followed by both index bytes, so index 3 gives {103, 0, 3} and each reply
    // shows which request it answers.
    return replyFrame(frame.hash, {static_cast<std::uint8_t>(100 + frame.data[1]), frame.data[0], frame.data[1]});
}

bool readIndex(DeviceIO& device, std::uint8_t index, Bytes& data, std::string& error) {
    // With the trailing 0 and 2, the exchange refuses a reply whose index bytes differ from the
    // request's, as AReplyForAnotherIndexOrAddressIsRefused shows.
    return device.ExchangeFrame(1, kAddr, Bytes{0, index}, data, error, 0, 2);
}

// Each request is answered with the reply to the one before it: the late reply is set
// aside, the link waits out the time-out and asks again, and the reply to its first
// attempt is then the right one.
TEST_F(ExchangeOverPty, ALateReplyIsNeverTakenForTheNextIndex) {
    std::string behind;
    // std::exchange returns the reply kept from the previous request and stores this one's, so
    // every answer is one request late. The first request gets an empty reply.
    serve([&](const std::string& request) { return std::exchange(behind, indexedReply(request)); });
    for (std::uint8_t index = 0; index < 4; ++index) {
        Bytes data;
        std::string error;
        EXPECT_TRUE(readIndex(device, index, data, error)) << int{index} << ": " << error;
        EXPECT_EQ(data, (Bytes{static_cast<std::uint8_t>(100 + index), 0, index})) << int{index};
    }
    // Two sends for each of the four reads.
    EXPECT_EQ(requestsSeen(), 8u);
    // Stopped here because the responder refers to behind, a local of this test.
    peer.stop();
}

// The late reply and the own one arrive in one go: the own one is taken within the
// same wait, without asking again.
TEST_F(ExchangeOverPty, TheOwnReplyAfterALateOneIsTakenInTheSameWait) {
    std::string behind;
    serve([&](const std::string& request) {
        const std::string own = indexedReply(request);
        // Both replies go out in one write, the late one first.
        return std::exchange(behind, own) + own;
    });
    for (std::uint8_t index = 0; index < 4; ++index) {
        Bytes data;
        std::string error;
        EXPECT_TRUE(readIndex(device, index, data, error)) << int{index} << ": " << error;
        EXPECT_EQ(data, (Bytes{static_cast<std::uint8_t>(100 + index), 0, index})) << int{index};
    }
    // One send per read: the late reply is set aside within the same wait.
    EXPECT_EQ(requestsSeen(), 4u);
    peer.stop();
}

// An adapter that hears itself hands every request back before the reply. A read skips
// the copy; once a read has shown that the line echoes, a write's copy (equal to the
// module's reply) is skipped too, so that a refusal behind it is seen. Without echo, a
// write's reply is taken at once.
TEST_F(ExchangeOverPty, TheAdaptersEchoIsSkippedAndAWritesReplyStillTaken) {
    // Atomic because the peer thread reads the flag while the test thread changes it.
    std::atomic<bool> echoes = true;
    // The module takes the value 0x0010 and refuses any other with an n.Err.
    const Bytes taken{0x00, 0x10}, refused{0x00, 0x11};
    serve([&](const std::string& request) {
        ReceivedFrame frame;
        if (ParseFrame(request, frame) != FrameCheck::Ok) return std::string();
        // Reads get an indexed reply. A write of the taken value is answered with a copy of the
        // request, and any other value with device error 5.
        const std::string reply = frame.requestBit()    ? indexedReply(request)
                                  : frame.data == taken ? request
                                                        : replyFrame(kHashDeviceError, {5});
        // The echo, when on, comes before the module's reply, as an adapter that hears itself
        // would send it.
        return (echoes ? request : std::string()) + reply;
    });
    const auto write = [&](const Bytes& value) {
        Bytes data;
        return device.ExchangeFrame(0, kAddr, value, data).outcome;
    };
    // The echoing pass runs first, so its read is what shows the link that the line echoes before
    // any write is made.
    for (const bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echoing line" : "line without echo");
        echoes = echo;
        Bytes data;
        std::string error;
        EXPECT_TRUE(readIndex(device, 3, data, error)) << error;
        EXPECT_EQ(data, (Bytes{103, 0, 3}));
        EXPECT_EQ(write(taken), ExchangeOutcome::Success);
        // On an echoing line, the refused write's echo looks just like an acceptance. Only
        // skipping that copy lets the n.Err behind it decide the outcome.
        EXPECT_EQ(write(refused), ExchangeOutcome::DeviceError);
    }
    peer.stop();
}

TEST_F(ExchangeOverPty, ForeignRequestsOnTheLine) {
    const struct {
        ProtocolMode mode;
        std::string request;
        std::string reply;
    } cases[] = {
        {ProtocolMode::ModbusRtu, std::string("\x10\x05\xF0\xF0\xFF\x00\xBC\x48", 8),
         std::string("\x10\x05\xF0\xF0\xFF\x00\xBC\x48", 8)},
        {ProtocolMode::ModbusAscii, ":1005F0F0FF000C\r\n", ":1005F0F0FF000C\r\n"},
        {ProtocolMode::Dcon, "%10TAVRC3\r", "!1082\r"},
    };
    // Shared with the peer thread, which picks the reply and the request length by it.
    std::atomic<std::size_t> index = 0;
    // Modbus ASCII ends in CR LF; the other two are split by their own length or CR.
    serve([&](const std::string&) { return cases[index].reply; },
          [&](std::string_view buffered) -> std::size_t {
              // The sync line used by requestsSeen is still split at its carriage return whatever
              // the mode. Any other request is cut at the case's known length, which also covers
              // the Modbus RTU frame, which has no terminator.
              if (buffered == PtyPeer::kSync.substr(0, buffered.size())) return PtyPeer::upToCarriageReturn(buffered);
              return buffered.size() >= cases[index].request.size() ? cases[index].request.size() : 0;
          });
    for (; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        // Data starts as 0x55 so that content left over from before is caught.
        device.setProtocolMode(c.mode);
        Bytes data{0x55};
        EXPECT_EQ(device.ExchangeForeign(NativeModeRequest(c.mode), data), kForeignOk) << c.request;
        // For both Modbus modes the returned data equals the native-mode request, which the echo
        // carries back. A Dcon reply yields no data.
        const Bytes expected = c.mode == ProtocolMode::Dcon ? Bytes{} : NativeModeRequest(c.mode);
        EXPECT_EQ(data, expected) << c.request;
        // ASSERT because the next line reads from the peer's list of requests.
        ASSERT_EQ(peer.requestCount(), index + 1);
        EXPECT_EQ(peer.requests().back(), c.request);
    }
    peer.stop();
}

// ---- scripted line: conditions a pseudo-terminal cannot produce ---------------------

class ScriptedLine : public Line {
public:
    struct Step {
        int status;
        std::string reply;
    };
    explicit ScriptedLine(std::vector<Step> steps) : steps_(std::move(steps)) {}
    int open(const LineSettings&) override { return 0; }
    int Close() override { return 0; }
    // Always usable, so only the statuses that Transact returns steer the exchange.
    bool Usable() const override { return true; }
    // The last step repeats once the script has run out.
    int Transact(std::string_view request, std::string& reply) override {
        requests.emplace_back(request);
        // The n-th request gets step n, and the last step once the script runs out: with three
        // steps, the fifth request gets step 3.
        const Step& step = steps_[std::min(requests.size(), steps_.size()) - 1];
        reply = step.reply;
        return step.status;
    }
    std::vector<std::string> requests;

private:
    std::vector<Step> steps_;
};

class ExchangeOverScript : public ::testing::Test {
protected:
    // Address 16 matches replyFrame, so scripted replies count as this module's.
    void SetUp() override { device.baseAddress = 16; }
    LinkSession session;
    DeviceIO device{session};
};

TEST_F(ExchangeOverScript, SerialErrorsAreRetriedSeventeenTimes) {
    ScriptedLine line({{kTransactLineError, ""}});
    session.attachLine(&line);
    Bytes data;
    std::string error;
    EXPECT_FALSE(device.ExchangeFrame(1, kAddr, {}, data, error));
    EXPECT_EQ(error, "Improper serial port settings");
    // Line errors are retried up to 17 sends in all and set flag 8, the same flag as a lost
    // header.
    EXPECT_EQ(line.requests.size(), 17u);
    EXPECT_EQ(session.outcome().resultFlags(), 8u);

    // This line recovers on its third send, and retrying stops at the first good reply.
    ScriptedLine recovers(
        {{kTransactLineError, ""}, {kTransactLineError, ""}, {kTransactDone, replyFrame(kAddr, {7})}});
    session.attachLine(&recovers);
    EXPECT_TRUE(device.ExchangeFrame(1, kAddr, {}, data, error));
    EXPECT_EQ(data, Bytes{7});
    EXPECT_EQ(recovers.requests.size(), 3u);
}

TEST_F(ExchangeOverScript, DisconnectedLineIsNotTriedAgain) {
    // Not even APLY, which trusts no reply, counts as done on a line that is gone.
    for (const std::uint16_t hash : {kAddr, kHashApply}) {
        ScriptedLine gone({{kTransactDisconnected, ""}});
        session.attachLine(&gone);
        // The port path set here is the one that appears in the disconnected text.
        session.setLineSettings(test::lineAt("/dev/ttyUSB0"));
        Bytes data;
        std::string error;
        // hash == kAddr makes the address exchange a read and the apply exchange a write.
        EXPECT_FALSE(device.ExchangeFrame(hash == kAddr, hash, {}, data, error)) << hash;
        EXPECT_EQ(error, "Serial port /dev/ttyUSB0 was closed or disconnected") << hash;
        EXPECT_EQ(gone.requests.size(), 1u) << hash;
        EXPECT_EQ(session.outcome().resultFlags(), 2u) << hash;
    }
}

TEST_F(ExchangeOverScript, RejectedReplies) {
    std::string badSum = replyFrame(kAddr, {1});
    // Overwriting one character inside the encoded frame makes its check fail.
    badSum[5] = 'V';
    // A read whose reply fails its check is asked once more; a write never is.
    const struct {
        const char* what;
        std::string reply;
        std::string text;
        // The number of sends when the case runs as a read. A reply under another parameter's hash
        // is not asked again, even for a read.
        std::size_t readSends;
    } cases[] = {
        {"wrong checksum", badSum, "Response sum check error", 2},
        {"shorter than a frame", "#HGHG\r", "Response sum check error", 2},
        {"length field past the end", "#" + std::string("HGHHPVMI") + "GGGG\r", "Response sum check error", 2},
        {"cut at 31 characters", replyFrame(kAddr, Bytes(9, 1)).substr(0, 31), "Response sum check error", 2},
        {"another parameter's hash", replyFrame(hash_name("INIT"), {1}),
         "Received function code differs from transmitted function code and from n.Err.", 1},
    };
    for (const auto& c : cases)
        for (const int requestBit : {1, 0}) {
            ScriptedLine line({{kTransactDone, c.reply}});
            session.attachLine(&line);
            Bytes data;
            std::string error;
            EXPECT_FALSE(device.ExchangeFrame(requestBit, kAddr, requestBit ? Bytes{} : Bytes{7}, data, error))
                << c.what;
            EXPECT_EQ(error, c.text) << c.what;
            EXPECT_EQ(line.requests.size(), requestBit ? c.readSends : 1u) << c.what << ", request bit " << requestBit;
        }
}

TEST_F(ExchangeOverScript, OneDamagedReplyToAReadIsAskedAgain) {
    std::string badSum = replyFrame(kAddr, {1});
    badSum[5] = 'V';
    ScriptedLine line({{kTransactDone, badSum}, {kTransactDone, replyFrame(kAddr, {2})}});
    session.attachLine(&line);
    Bytes data;
    std::string error;
    EXPECT_TRUE(device.ExchangeFrame(1, kAddr, {}, data, error)) << error;
    EXPECT_EQ(data, Bytes{2});
    ASSERT_EQ(line.requests.size(), 2u);
    // The retry sends the identical frame again.
    EXPECT_EQ(line.requests[0], line.requests[1]);
}

// Replies under the request's hash that answer no request sent: never taken.
TEST_F(ExchangeOverScript, AReplyForAnotherIndexOrAddressIsRefused) {
    const struct {
        const char* what;
        std::string reply;
        bool taken;
    } cases[] = {
        {"its own", replyFrame(kAddr, {42, 0, 2}), true},
        {"another index", replyFrame(kAddr, {42, 0, 3}), false},
        {"a longer value at another index", replyFrame(kAddr, {1, 2, 3, 0, 3}), false},
        {"another address", *BuildFrame({17, 8, false, kAddr, {42, 0, 2}}), false},
    };
    for (const auto& c : cases) {
        LinkSession freshSession;
        DeviceIO fresh(freshSession);  // no earlier requests whose late replies these could be
        fresh.baseAddress = 16;
        ScriptedLine line({{kTransactDone, c.reply}});
        freshSession.attachLine(&line);
        Bytes data;
        std::string error;
        // Only a reply from address 16 with index bytes 0, 2 is taken. A longer value ending in 0,
        // 3 is refused too. Every case is decided on its one send.
        EXPECT_EQ(fresh.ExchangeFrame(1, kAddr, Bytes{0, 2}, data, error, 0, 2), c.taken) << c.what;
        EXPECT_EQ(error, c.taken ? "" : "The reply answers another request (its address or data index differs)")
            << c.what;
        EXPECT_EQ(line.requests.size(), 1u) << c.what;
    }
}

TEST_F(ExchangeOverScript, ResultFlagRules) {
    Bytes data;
    std::string error;
    // A reply with a header after an earlier time-out turns "no answer" into 8.
    session.outcome().replaceResultFlags(4);
    // With flag 4 preset, a successful read that got a header leaves 8 rather than 0.
    ScriptedLine answers({{kTransactDone, replyFrame(kAddr, {})}});
    session.attachLine(&answers);
    EXPECT_TRUE(device.ExchangeFrame(1, kAddr, {}, data, error));
    EXPECT_EQ(session.outcome().resultFlags(), 8u);

    // A time-out does not replace 8.
    ScriptedLine silent({{kTransactTimeout, ""}});
    session.attachLine(&silent);
    EXPECT_FALSE(device.ExchangeFrame(1, kAddr, {}, data, error));
    EXPECT_EQ(session.outcome().resultFlags(), 8u);
    // ...but replaces any other value.
    session.outcome().replaceResultFlags(2 | 16);
    EXPECT_FALSE(device.ExchangeFrame(1, kAddr, {}, data, error));
    // 2 | 16 is replaced wholly by 4, not merged with it.
    EXPECT_EQ(session.outcome().resultFlags(), 4u);
}

TEST_F(ExchangeOverScript, RequestFrameOnTheLine) {
    ScriptedLine line({{kTransactTimeout, ""}});
    session.attachLine(&line);
    Bytes data;
    std::string error;
    device.baseAddress = 200;
    // With -1 as the sixth argument, the request goes to address 255 instead of the base address
    // 200.
    device.ExchangeFrame(1, kAddr, {}, data, error, -1);
    EXPECT_EQ(line.requests.front(), *BuildFrame({255, 8, true, kAddr, {}}));
    device.baseAddress = 1000;
    device.addressLength = 11;
    device.ExchangeFrame(1, kAddr, {}, data, error);
    // With 11-bit addressing, base address 1000, beyond any 8-bit value, is sent as it is.
    EXPECT_EQ(line.requests.back(), *BuildFrame({1000, 11, true, kAddr, {}}));

    // More data than the length field holds is never sent.
    line.requests.clear();
    // 16 data bytes exceed what the frame's length field can hold, so the exchange fails before
    // anything is sent.
    const Bytes tooLong(16, 0);
    EXPECT_FALSE(device.ExchangeFrame(0, kAddr, tooLong, data, error));
    EXPECT_EQ(error, "Request cannot be encrypted ('encode_buffer' function)");
    EXPECT_TRUE(line.requests.empty());
}

// Every way a frame exchange ends: its outcome, the module's code where it gave one,
// and the words the text form of the exchange gives it.
TEST_F(ExchangeOverScript, EveryEndHasItsOutcomeAndItsWords) {
    std::string badSum = replyFrame(kAddr, {7, 0, 2});
    badSum[5] = 'V';
    const Bytes index{0, 2};
    // The device-error byte is read as signed, so 0xFF becomes code -1. A device-error reply
    // without data has no code and gives no words, so the text stays as it was, just as on
    // success.
    const struct {
        const char* what;
        ScriptedLine::Step step;
        Bytes request;
        ExchangeEnd end;
        std::string text;
    } cases[] = {
        {"its own reply", {kTransactDone, replyFrame(kAddr, {7, 0, 2})}, index, {}, "untouched"},
        {"no answer", {kTransactTimeout, ""}, index, {ExchangeOutcome::Timeout}, "Time-out error"},
        {"line errors",
         {kTransactLineError, ""},
         index,
         {ExchangeOutcome::LineErrors},
         "Improper serial port settings"},
        {"no frame header", {kTransactDone, "XHGHG\r"}, index, {ExchangeOutcome::LostHeader}, "Frame header is lost"},
        {"wrong checksum",
         {kTransactDone, badSum},
         index,
         {ExchangeOutcome::ChecksumError},
         "Response sum check error"},
        {"another parameter's hash",
         {kTransactDone, replyFrame(hash_name("INIT"), {7, 0, 2})},
         index,
         {ExchangeOutcome::OtherHash},
         "Received function code differs from transmitted function code and from n.Err."},
        {"another index",
         {kTransactDone, replyFrame(kAddr, {7, 0, 3})},
         index,
         {ExchangeOutcome::OtherRequest},
         "The reply answers another request (its address or data index differs)"},
        {"a device error",
         {kTransactDone, replyFrame(kHashDeviceError, {0x35})},
         index,
         {ExchangeOutcome::DeviceError, 0x35},
         "Parameter index out of range"},
        {"a negative device error code",
         {kTransactDone, replyFrame(kHashDeviceError, {0xFF})},
         index,
         {ExchangeOutcome::DeviceError, -1},
         "Error value not found (Code -1)"},
        {"a device error without its code",
         {kTransactDone, replyFrame(kHashDeviceError, {})},
         index,
         {ExchangeOutcome::DeviceError},
         "untouched"},
        {"the line gone",
         {kTransactDisconnected, ""},
         index,
         {ExchangeOutcome::PortDisconnected},
         "Serial port /dev/ttyUSB0 was closed or disconnected"},
        {"too long a request",
         {kTransactTimeout, ""},
         Bytes(16, 0),
         {ExchangeOutcome::RequestTooLong},
         "Request cannot be encrypted ('encode_buffer' function)"},
    };
    // Set once, for the words of the disconnected case.
    session.setLineSettings(test::lineAt("/dev/ttyUSB0"));
    for (const auto& c : cases) {
        ScriptedLine line({c.step});
        session.attachLine(&line);
        Bytes data;
        // The form without an error string returns the outcome and the code. The form below
        // returns a bool and writes the words. Both run on the same scripted line, whose one step
        // repeats.
        const ExchangeEnd end = device.ExchangeFrame(1, kAddr, c.request, data, 0, 2);
        EXPECT_EQ(end.outcome, c.end.outcome) << c.what;
        EXPECT_EQ(end.code, c.end.code) << c.what;
        std::string text = "untouched";
        // succeeded() decides the bool. The text stays "untouched" only where an end has no words.
        EXPECT_EQ(device.ExchangeFrame(1, kAddr, c.request, data, text, 0, 2), c.end.succeeded()) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST_F(ExchangeOverScript, ForeignStatuses) {
    device.setProtocolMode(ProtocolMode::ModbusRtu);
    // WrapForeign frames the payload as Modbus RTU does, so the result matches the request and
    // serves as its echo.
    const std::string echo = WrapForeign(ProtocolMode::ModbusRtu, Bytes{0x10, 0x05, 0xF0, 0xF0, 0xFF, 0x00});
    const struct {
        const char* what;
        std::vector<ScriptedLine::Step> steps;
        int status;
        // The numbers of sends follow the native exchange: two on time-outs, 17 on serial errors,
        // one when the line is gone.
        std::size_t sends;
    } cases[] = {
        {"echo", {{kTransactDone, echo}}, kForeignOk, 1},
        {"time-out twice", {{kTransactTimeout, ""}}, kForeignTimeout, 2},
        {"serial errors", {{kTransactLineError, ""}}, kForeignConnection, 17},
        {"line gone", {{kTransactDisconnected, ""}}, kForeignConnection, 1},
        {"other address",
         {{kTransactDone, WrapForeign(ProtocolMode::ModbusRtu, Bytes{0x11, 0x05})}},
         kForeignAddress,
         1},
        {"bad CRC", {{kTransactDone, echo.substr(0, 7) + "x"}}, kForeignChecksum, 1},
        {"nothing", {{kTransactDone, ""}}, kForeignIncorrect, 1},
    };
    for (const auto& c : cases) {
        ScriptedLine line(c.steps);
        session.attachLine(&line);
        Bytes data;
        EXPECT_EQ(device.ExchangeForeign(NativeModeRequest(ProtocolMode::ModbusRtu), data), c.status) << c.what;
        EXPECT_EQ(line.requests.size(), c.sends) << c.what;
    }

    ScriptedLine line({{kTransactDone, echo}});
    session.attachLine(&line);
    Bytes data;
    // 11-bit addressing and native mode each make the foreign exchange refuse before sending
    // anything, which the empty request list then confirms.
    device.addressLength = 11;
    EXPECT_EQ(device.ExchangeForeign(NativeModeRequest(ProtocolMode::ModbusRtu), data), kForeignRefused);
    device.addressLength = 8;
    device.setProtocolMode(ProtocolMode::Native);
    EXPECT_EQ(device.ExchangeForeign(NativeModeRequest(ProtocolMode::ModbusRtu), data), kForeignRefused);
    EXPECT_TRUE(line.requests.empty());
}

// ---- texts ------------------------------------------------------------------------

TEST(DeviceErrorTexts, CodesAndTheirTexts) {
    const struct {
        std::uint8_t code;
        const char* key;
        std::string text;
    } cases[] = {
        {0x00, "IDS_STRING225", "No error"},
        {0x03, "IDS_STRING227", "You are trying to change read-only parameter"},
        {0x29, "IDS_STRING614",
         "Networking function is not found, but descriptor is founded. In normal mode this error  should not occur."},
        {0x35, "IDS_STRING246", "Parameter index out of range"},
        {0x36, "IDS_STRING246", "Parameter index out of range"},
        {0x37, "IDS_STRING868", "Code not used (data rejected)"},
        {0x38, "IDS_STRING248", "Group access attribute on the level 0 (root)"},
        {0x39, "IDS_STRING249", "Group access attribute on the level 1"},
        {0x3B, "IDS_STRING249", "Group access attribute on the level 3"},
        {0x3F, "IDS_STRING249", "Group access attribute on the level 7"},
        {0x4B, "IDS_STRING874", "PrevWriteActions() function error"},
        {0x09, "IDS_STRING255", "Error value not found (Code  9)"},
        {0xFF, "IDS_STRING255", "Error value not found (Code -1)"},
        {0x40, "IDS_STRING255", "Error value not found (Code  64)"},
    };
    for (const auto& c : cases) {
        // The byte is read as signed, so 0xFF is -1. Unknown codes are formatted into the keyed
        // text, so 9 gives "Code  9" and 0xFF gives "Code -1".
        const int signedCode = static_cast<std::int8_t>(c.code);
        const std::string text = ExchangeOutcomeText({ExchangeOutcome::DeviceError, signedCode}, "");
        EXPECT_EQ(text, c.text) << int(c.code);
        const std::string keyed = Text(c.key);
        // Codes 0x39 to 0x3F share one key whose text ends with the level, the code minus 0x38, so
        // only the keyed prefix is compared. For example 0x3B gives level 3.
        if (c.code >= 0x39 && c.code <= 0x3F)
            EXPECT_EQ(text.substr(0, keyed.size()), keyed);
        else if (std::string(c.key) == "IDS_STRING255")
            EXPECT_EQ(text, FormatText(keyed, signedCode));
        else
            EXPECT_EQ(text, keyed);
    }
}

// The words of every outcome, the one place the link makes them.
TEST(OutcomeTexts, EveryOutcomeInItsWords) {
    const struct {
        ExchangeEnd end;
        std::string text;
    } cases[] = {
        {{ExchangeOutcome::Success}, ""},
        {{ExchangeOutcome::Timeout}, "Time-out error"},
        {{ExchangeOutcome::LineErrors}, "Improper serial port settings"},
        {{ExchangeOutcome::LostHeader}, "Frame header is lost"},
        {{ExchangeOutcome::ChecksumError}, "Response sum check error"},
        {{ExchangeOutcome::OtherHash}, "Received function code differs from transmitted function code and from n.Err."},
        {{ExchangeOutcome::OtherRequest}, "The reply answers another request (its address or data index differs)"},
        {{ExchangeOutcome::DeviceError, 0x35}, "Parameter index out of range"},
        {{ExchangeOutcome::DeviceError, 0x3B}, "Group access attribute on the level 3"},
        {{ExchangeOutcome::DeviceError}, ""},
        {{ExchangeOutcome::ForeignStatus, kForeignConnection}, "Connection error"},
        {{ExchangeOutcome::ForeignStatus, kForeignChecksum}, "Check sum error"},
        {{ExchangeOutcome::ForeignStatus, kForeignAddress},
         "Device addresses in request and in response are not equal"},
        {{ExchangeOutcome::ForeignStatus, kForeignIncorrect}, "Incorrect response"},
        {{ExchangeOutcome::ForeignStatus, kForeignRefused}, ""},
        {{ExchangeOutcome::RequestTooLong}, "Request cannot be encrypted ('encode_buffer' function)"},
        {{ExchangeOutcome::PortUnusable}, "Serial port opening error"},
        {{ExchangeOutcome::PortDisconnected}, "Serial port /dev/ttyUSB0 was closed or disconnected"},
        {{ExchangeOutcome::NotDecoded}, "Response cannot be decoded"},
        {{ExchangeOutcome::NotEncoded}, ""},
        {{ExchangeOutcome::NoSetter}, ""},
        {{ExchangeOutcome::NoData}, "Value has not been saved, because the parameter is not initialized"},
        {{ExchangeOutcome::AttributeLength}, "Attribute error, incorrect response message length"},
    };
    // An empty text means the outcome has no words of its own, as with success, a device error
    // without a code, and a refused foreign request. The path passed in fills the disconnected
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(ExchangeOutcomeText(c.end, "/dev/ttyUSB0"), c.text)
            << static_cast<int>(c.end.outcome) << " " << c.end.code.value_or(0);
}

TEST(ForeignTexts, StatusesAndTheirTexts) {
    const struct {
        int status;
        bool hasText;
        std::string text;
    } cases[] = {
        {kForeignTimeout, true, "Time-out error"},
        {kForeignConnection, true, "Connection error"},
        {kForeignChecksum, true, "Check sum error"},
        {kForeignAddress, true, "Device addresses in request and in response are not equal"},
        {kForeignIncorrect, true, "Incorrect response"},
        {kForeignOk, false, ""},
        {kForeignRefused, false, ""},
        {7, false, ""},
    };
    for (const auto& c : cases) {
        std::string text = "previous";
        // The result tells whether the status has words. When it has none, the text is still
        // cleared, as "previous" becomes empty.
        EXPECT_EQ(ForeignStatusText(c.status, text), c.hasText) << c.status;
        EXPECT_EQ(text, c.text) << c.status;
    }
}

}  // namespace
}  // namespace vantor
