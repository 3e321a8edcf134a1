#pragma once
// The text form of a configuration: TOML, to be read, reviewed and edited by a person
// and kept in version control beside the binary file, with the same rights.
//
//   [vantor]                       what the values are of: model, catalogue index,
//                                  firmware, module address, time of the read, program
//   ["Network parameters"]         one table per branch, named by the titles of the
//   "bPS" = "9600"  # Baud rate…   branches down to it; one key per parameter, "NAME"
//                                  or "NAME:INDEX", its value the text the program
//                                  shows, a comment with the description and what the
//                                  value may be
//   # "dev" = "kq-15"  read-only…  a parameter that cannot be written (read-only, or
//                                  holding no value) is a comment line
//
// Tables and keys follow the tree's order; one changed value changes one line. Change
// marks are not part of it: a text configuration is a desired state.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/configuration_target.h"

namespace vantor {

class DescBranch;

// The text of `root` for `model` (a catalogue index, or none); `readAt` is when the
// values were read ("2026-12-13T21:20:09Z"), left out when empty.
std::string StoreConfigurationText(int model, const DescBranch& root, const std::string& readAt);

// A time as the header writes it, in UTC: "2026-12-13T21:20:09Z".
std::string ConfigurationTimeText(std::chrono::system_clock::time_point time);

// Bytes that can only be a text form: printable UTF-8 text (a binary file begins with
// bytes no text has).
bool LooksLikeConfigurationText(std::string_view bytes);

struct ConfigurationTextHeader {
    std::optional<int> model;  // none when the text names none
    std::string readAt;
};
// The header of a text form; none when the bytes are no TOML.
std::optional<ConfigurationTextHeader> PeekConfigurationText(std::string_view bytes);

// What keeps a line of a text form from being loaded.
struct TextProblem {
    int line = 0;
    std::string key;  // the key or table, empty for the text as a whole
    std::string what;
};

// Rebuilds the tree through `target` and gives every parameter the text names its
// value; a parameter the text does not name holds no value. The change marks are set
// where a value differs from the description's initial one. Every line is checked on
// a scratch tree first: with any problem (listed in line order) false comes back and
// the document is left as it was.
bool LoadConfigurationText(std::string_view bytes, ConfigurationTarget& target, std::vector<TextProblem>& problems);

// "line 12, "FLt:0": …" for each problem, one per line.
std::string DescribeTextProblems(const std::vector<TextProblem>& problems);

}  // namespace vantor
