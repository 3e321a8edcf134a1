#pragma once
// The outcome of a session's runs as result bits. A command-line run ends with exit code
// 200 + the lowest bit set. Every change is one atomic step, so no thread of the session
// loses another's bit.

#include <atomic>
#include <cstdint>

namespace vantor {

enum ResultBit : int {
    kResultWriteFileMissing = 0,  // "write" asked, command-line file missing or empty
    kResultPortNotOpened = 1,
    kResultNoAnswer = 2,      // time-out, or five failed write attempts
    kResultTransmission = 3,  // serial error event or lost frame header
    kResultDeviceError = 4,   // the module answered with an error code
    kResultCancelled = 5,
    kResultNotRecognised = 6,
    // The read job could not store its file (a run that says nothing would look like a
    // success to the script that started it).
    kResultFileNotSaved = 7,
};

class RunOutcome {
public:
    void setResultBit(int bit) { resultFlags_.fetch_or(1u << bit); }
    void clearResultBit(int bit) { resultFlags_.fetch_and(~(1u << bit)); }
    void replaceResultFlags(std::uint32_t value) { resultFlags_.store(value); }
    // The link's conditional rules as one atomic step each, so a bit another thread sets
    // between the test and the store is not overwritten on a stale test.
    // Replaces the word with `value` only while it equals `expected`.
    bool replaceResultFlagsIf(std::uint32_t expected, std::uint32_t value) {
        return resultFlags_.compare_exchange_strong(expected, value);
    }
    // Replaces the word with `value` unless it equals `kept`.
    void replaceResultFlagsUnless(std::uint32_t kept, std::uint32_t value) {
        std::uint32_t current = resultFlags_.load();
        while (current != kept && !resultFlags_.compare_exchange_weak(current, value)) {}
    }
    std::uint32_t resultFlags() const { return resultFlags_.load(); }
    // 200 + lowest set bit, or 0 when no bit is set.
    int exitCode() const;

private:
    std::atomic<std::uint32_t> resultFlags_{0};
};

}  // namespace vantor
