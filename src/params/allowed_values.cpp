/*
 * Describes in words what text a parameter accepts, and takes such a text as the value. A type
 * that is not basic is treated as a list of choices: AllowedValues joins its elements, and
 * TakeValueText maps the text to a list entry before SetValue sees it. TakeValueText then checks
 * that the stored text still converts to data, and otherwise puts back the previous value text and
 * changed flag.
 */
#include "params/allowed_values.h"

#include <cstdio>

#include "params/parameter.h"
#include "params/type_names.h"

namespace vantor {

namespace {

bool isChoiceList(const Parameter& parameter) { return !isBasicType(parameter.type); }

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string AllowedValues(const Parameter& parameter) {
    if (isChoiceList(parameter)) {
        std::string choices;
        for (const std::string& choice : typeElements(parameter.type))
            choices += (choices.empty() ? "one of: " : ", ") + choice;
        return choices;
    }
    std::string allowed = parameter.TypeDescription();
    // Limits of 0 and 0 mean no range. For example, a low of 0 and a high of 100 append "within 0
    // .. 100" after the type word.
    if (parameter.lowLimit != 0 || parameter.highLimit != 0)
        allowed += (allowed.empty() ? "" : " ") + std::string("within ") + number(parameter.lowLimit) + " .. " +
                   number(parameter.highLimit);
    return allowed;
}

bool TakeValueText(Parameter& parameter, const std::string& text) {
    std::string taken = text;
    if (isChoiceList(parameter)) {
        // A negative index means the text matches no element of the list.
        const int choice = parameter.EnumIndex(text);
        if (choice < 0) return false;
        taken = parameter.EnumText(choice);
    }
    // These are saved because SetValue stores the text and marks it changed, and a failed
    // conversion must undo both.
    const std::string before = parameter.valueText;
    const std::uint8_t changedBefore = parameter.valueChanged;
    if (!parameter.SetValue(taken)) return false;
    // What the checks let through must still be writable (a number the data bytes
    // cannot hold, a name of characters the module does not know).
    Bytes data;
    if (parameter.ConvertToData(parameter.valueText, data) == kConvertOk) return true;
    parameter.valueText = before;
    parameter.valueChanged = changedBefore;
    return false;
}

}  // namespace vantor
