#pragma once
// The words the person reads for how an exchange ended: the one place the link turns
// outcomes into texts.

#include <string>

#include "params/exchange_outcome.h"

namespace vantor {

// The text of `end`; a PortDisconnected names `portName`. Empty for Success and for the
// outcomes without words of their own: NotEncoded and NoSetter (a report tells why), an
// "n.Err" reply without a code, a foreign status without a text.
std::string ExchangeOutcomeText(const ExchangeEnd& end, const std::string& portName = {});

// The text of a module's error code.
std::string DeviceErrorMessage(int code);

// The text of an ExchangeForeign status; false (and an empty text) for statuses that
// have none, success included.
bool ForeignStatusText(int status, std::string& errorText);

}  // namespace vantor
