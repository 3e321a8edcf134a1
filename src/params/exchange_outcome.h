#pragma once
// How one exchange with the module ended. The link keeps it beside the parameter's error
// text; code that acts on a failure asks the outcome, never the words the person reads.

#include <cstdint>
#include <optional>

namespace vantor {

enum class ExchangeOutcome : std::uint8_t {
    Success,
    Timeout,           // no answer, in the native protocol or a foreign one
    LineErrors,        // the line reported errors at every attempt: a transmission error
    LostHeader,        // what came back never started with the frame header
    ChecksumError,     // a reply whose length or checksum does not hold
    OtherHash,         // a reply under neither the request's hash nor "n.Err"
    OtherRequest,      // a reply under the request's hash from another address or index
    DeviceError,       // an "n.Err" reply
    ForeignStatus,     // a foreign-protocol exchange that failed other than by time-out
    RequestTooLong,    // more data than a request frame carries: nothing sent
    PortUnusable,      // the line is not open or cannot be used: nothing sent
    PortDisconnected,  // the port vanished and must be opened anew
    NotDecoded,        // the reply is no value of the parameter
    NotEncoded,        // the value to write cannot be put into data
    NoSetter,          // the parameter's type takes no value to write
    NoData,            // the value to write is "no data": nothing sent
    AttributeLength,   // the access attributes' reply has the wrong length
};

// An outcome with the code the other end gave for it: the module's error code of a
// DeviceError (none when the "n.Err" reply carried no data), the ForeignStatus of a
// ForeignStatus.
struct ExchangeEnd {
    ExchangeOutcome outcome = ExchangeOutcome::Success;
    std::optional<int> code = std::nullopt;

    bool succeeded() const { return outcome == ExchangeOutcome::Success; }
};

}  // namespace vantor
