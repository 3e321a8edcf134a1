/*
 * Reads serial line settings from an element's parameter texts and formats the frame layout as
 * text. A setting with no usable number or parity choice keeps the value passed in.
 */
#include "elements/line_settings.h"

#include <cstdlib>

#include "elements/object_with_parameters.h"

namespace vantor {

namespace {

// The setting's number, when the element holds one.
template <typename Number>
void takeNumber(const ObjectWithParameters& element, const char* name, Number& setting) {
    const std::string text = element.GetParameterText(name);
    char* end = nullptr;
    // Base-10 strtol takes the leading number and ignores what follows, so "9600 bps" gives 9600.
    // Empty text, or text without a leading number, leaves the setting unchanged.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end != text.c_str()) setting = static_cast<Number>(value);
}

}  // namespace

std::string FrameFormatText(const LineSettings& line) {
    // Anything other than even or odd prints N; 8 data bits, even parity and 1 stop bit give
    // "8E1".
    const char parity = line.parityCode == kParityCodeEven ? 'E' : line.parityCode == kParityCodeOdd ? 'O' : 'N';
    return std::to_string(line.dataBits) + parity + std::to_string(line.stopBits);
}

LineSettings LineSettingsFrom(const ObjectWithParameters& element, LineSettings line) {
    takeNumber(element, "bPS", line.baudRate);
    takeNumber(element, "LEn", line.dataBits);
    takeNumber(element, "Sbit", line.stopBits);
    takeNumber(element, "A.Len", line.addressLength);
    takeNumber(element, "Addr", line.address);
    if (const Parameter* parity = element.FindParameter("PrtY")) {
        // The value's position among the parity choices maps through kParityCodes; a negative or
        // too large index leaves the parity as it was.
        const int choice = parity->EnumIndex(parity->valueText);
        if (choice >= 0 && choice < static_cast<int>(kParityCodes.size())) line.parityCode = kParityCodes[choice];
    }
    return line;
}

}  // namespace vantor
