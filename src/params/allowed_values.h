#pragma once
// What a parameter's value text may be, for a person who types it without the
// program's editors (a command line, a configuration text), and taking such a text.

#include <string>

namespace vantor {

class Parameter;

// In words: "one of: off, on", "real number within 0 .. 100", "integer"; empty when
// the type says nothing (a text).
std::string AllowedValues(const Parameter& parameter);

// Takes `text` as the parameter's value when its type and limits allow it and the
// codec can write it: a choice of the list (letter case ignored) is stored as the list
// spells it, a number as the program writes it. Marks the value as changed. False
// leaves the parameter as it was.
bool TakeValueText(Parameter& parameter, const std::string& text);

}  // namespace vantor
