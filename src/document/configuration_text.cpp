/*
 * Writes and reads the TOML text form of a configuration. Storing walks the tree depth first: the
 * root's own parameters come first, then the header table, then one table per branch path, with
 * one key or comment line per parameter. Loading parses the text and takes the model from the
 * header. It then pours every table into a scratch tree from the target through TextPouring,
 * collecting problems. Only when none is found is the document's tree rebuilt and poured again,
 * after which markChanges sets the change marks from the lines that gave values.
 */
#include "document/configuration_text.h"

#include <toml++/toml.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <sstream>

#include "description/catalogue.h"
#include "description/desc_branch.h"
#include "description/tree_description.h"
#include "elements/program_info.h"
#include "params/allowed_values.h"
#include "params/parameter.h"
#include "platform/string_utils.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {

namespace {

// The header table's name; no branch of any model is titled so.
constexpr std::string_view kHeader = "vantor";
// Values and keys are padded to this column before their comment, each line on its
// own, so that a changed value changes nothing but its line.
constexpr std::size_t kCommentColumn = 36;

using Path = std::vector<std::string>;

// A TOML basic string as the library writes it: in double quotes, with what must be
// escaped escaped, other characters as they are.
std::string quoted(const std::string& text) {
    std::ostringstream out;
    // allow_unicode_strings keeps non-ASCII characters as they are rather than as escapes, while
    // quotes, backslashes and control characters are still escaped.
    out << toml::toml_formatter{toml::value<std::string>(text), toml::format_flags::allow_unicode_strings};
    return out.str();
}

std::string tableName(const Path& path) {
    // Each title is quoted and joined by dots, so {"Net", "Port 1"} gives "Net"."Port 1", and a
    // title holding a dot stays one table name.
    std::string name;
    for (const std::string& title : path) name += (name.empty() ? "" : ".") + quoted(title);
    return name;
}

// A key asks for a write: only a value the module would be sent gets one.
bool writable(const Parameter& p) {
    Bytes data;
    // Both must hold: a writable parameter whose current text does not convert to data is written
    // as a comment, not as a key.
    return p.Writable() && p.ConvertToData(p.valueText, data) == kConvertOk;
}

std::string padded(std::string line) {
    // A line already at or past the column is left as it is; a 20-character line gets 16 spaces.
    if (line.size() < kCommentColumn) line.resize(kCommentColumn, ' ');
    return line;
}

void storeParameter(std::string& out, const Parameter& p) {
    const std::string key = quoted(p.Label());
    // Three shapes are written: a key with its value, description and allowed values; an unquoted
    // comment line for a parameter holding no data; and a commented key with its quoted value for
    // any other parameter that cannot be written.
    if (writable(p)) {
        const std::string allowed = AllowedValues(p);
        out += padded(key + " = " + quoted(p.valueText)) + "  # " + p.description +
               (allowed.empty() ? "" : "; " + allowed) + "\n";
    } else if (p.valueText == Text("IDS_NODATA")) {
        out += padded("# " + key + ": " + p.valueText) + "  # " + p.description + "\n";
    } else {
        out += padded("# " + key + " = " + quoted(p.valueText)) + "  # " + Text("IDS_STRING157") + "; " +
               p.description + "\n";
    }
}

// The tables of the branches below `branch`, each with its parameters.
void storeSubBranches(std::string& out, const DescBranch& branch, Path& path) {
    for (const auto& sub : branch.subBranches()) {
        // path is shared down the recursion; each push is paired with a pop, so it names the
        // current table and is empty again afterwards.
        path.push_back(sub->name());
        out += "\n[" + tableName(path) + "]\n";
        for (const auto& p : sub->parameters()) storeParameter(out, *p);
        storeSubBranches(out, *sub, path);
        path.pop_back();
    }
}

// The value text of the first parameter so named that holds one.
std::string valueOf(const DescBranch& branch, std::string_view name) {
    // The branch's own parameters are searched before its sub-branches, in tree order, so the
    // first match in that order wins.
    for (const auto& p : branch.parameters())
        if (equalsIgnoringCase(p->name, name) && p->valueText != Text("IDS_NODATA")) return p->valueText;
    for (const auto& sub : branch.subBranches())
        if (std::string found = valueOf(*sub, name); !found.empty()) return found;
    return {};
}

int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// The header's model: the catalogue index, checked against the name where both are given.
std::optional<int> headerModel(const toml::table& header, std::vector<TextProblem>& problems) {
    // Either key may be missing; a key holding another TOML type counts as missing.
    const auto* name = header.get_as<std::string>("model");
    const auto* index = header.get_as<std::int64_t>("catalogue_index");
    const auto fail = [&](const toml::node& at, const std::string& key, const std::string& what) {
        problems.push_back({lineOf(at), key, what});
        return std::optional<int>();
    };
    // The checks run in this order, and the first failure is the only problem noted: an index out
    // of range, then an unknown name, then a name of another index than the one given. For
    // example, the name of index 3 beside catalogue_index 4 is noted at the name's line. When both
    // agree the index is returned; with neither key there is no model and no problem.
    if (index && (index->get() < 0 || index->get() >= kModelCount))
        return fail(*index, "catalogue_index", Text("IDS_TEXT_NO_MODEL"));
    if (name && findModel(name->get()) < 0) return fail(*name, "model", Text("IDS_TEXT_NO_MODEL"));
    if (index && name && findModel(name->get()) != static_cast<int>(index->get()))
        return fail(
            *name, "model",
            FormatTextArgs(Text("IDS_TEXT_MODELS_DIFFER"), name->get().c_str(), static_cast<int>(index->get())));
    if (index) return static_cast<int>(index->get());
    if (name) return findModel(name->get());
    return std::nullopt;
}

// Pours the tables of a parsed text into a rebuilt tree, noting every problem.
class TextPouring {
public:
    // `target` hears of a loaded "Log" parameter; a check against a scratch tree has none.
    TextPouring(ConfigurationTarget* target, std::vector<TextProblem>& problems)
        : target_(target), problems_(problems) {}

    void pourTable(const toml::table& table, DescBranch& branch, Path& path) {
        // In the order of the text, not of the library's keys: "given twice" then
        // names the later line.
        std::vector<std::pair<std::string, const toml::node*>> entries;
        // Keys are copied out because the table iterates in the library's order, not the text's.
        for (auto&& [key, node] : table) entries.emplace_back(std::string(key.str()), &node);
        // A stable sort keeps keys from the same line in the library's order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return lineOf(*a.second) < lineOf(*b.second); });
        for (const auto& [name, entry] : entries) {
            const toml::node& node = *entry;
            // Only the top-level header table is skipped; a deeper table of that name is poured
            // like any branch.
            if (path.empty() && name == kHeader) continue;
            if (const toml::table* sub = node.as_table()) {
                path.push_back(name);
                if (DescBranch* found = subBranch(branch, name))
                    pourTable(*sub, *found, path);
                else
                    note(node, tableName(path), Text("IDS_TEXT_NO_BRANCH"));
                path.pop_back();
            } else {
                // Anything that is not a table, arrays included, goes to pourValue, which refuses
                // values that are not scalars.
                pourValue(node, name, branch);
            }
        }
    }

    // Each parameter the text named, with the line that first named it; markChanges uses it as the
    // set of given values.
    const std::map<Parameter*, int>& given() const { return given_; }

private:
    static DescBranch* subBranch(const DescBranch& branch, const std::string& title) {
        for (const auto& sub : branch.subBranches())
            if (sub->name() == title) return sub.get();
        return nullptr;
    }

    static Parameter* parameter(const DescBranch& branch, const std::string& label) {
        for (const auto& p : branch.parameters())
            if (equalsIgnoringCase(p->Label(), label)) return p.get();
        return nullptr;
    }

    void note(const toml::node& at, const std::string& key, const std::string& what) {
        problems_.push_back({lineOf(at), key, what});
    }

    void pourValue(const toml::node& node, const std::string& key, const DescBranch& branch) {
        const std::string shownKey = quoted(key);
        Parameter* p = parameter(branch, key);
        if (!p) return note(node, shownKey, Text("IDS_TEXT_NO_PARAMETER"));
        if (const auto earlier = given_.find(p); earlier != given_.end())
            return note(node, shownKey, FormatTextArgs(Text("IDS_TEXT_TWICE"), earlier->second));
        // This is recorded before the read-only check, so a read-only key given twice is noted
        // once as read-only and once as given twice.
        given_[p] = lineOf(node);
        if (!p->userEditable) return note(node, shownKey, Text("IDS_TEXT_READ_ONLY"));
        std::string text;
        // Integers and floats are taken as if quoted: 9600 becomes "9600", and 0.1 becomes "0.1"
        // through %.15g. Booleans, arrays and dates are refused.
        if (const auto* value = node.as_string())
            text = value->get();
        else if (const auto* whole = node.as_integer())
            text = std::to_string(whole->get());
        else if (const auto* real = node.as_floating_point())
            text = FormatTextArgs("%.15g", real->get());
        else
            return note(node, shownKey, Text("IDS_TEXT_NOT_A_TEXT"));
        if (TakeValueText(*p, text)) {
            // Only the pass that has a target reports the Log parameter, so the scratch pass
            // leaves the device model untouched.
            if (target_ && equalsIgnoringCase(p->name, "Log")) target_->OnLogParameter(*p);
            return;
        }
        // The refusal names the allowed values when the parameter has any to list.
        const std::string allowed = AllowedValues(*p);
        note(node, shownKey,
             allowed.empty() ? FormatTextArgs(Text("IDS_TEXT_REFUSED_ANY"), text.c_str())
                             : FormatTextArgs(Text("IDS_TEXT_REFUSED_VALUE"), text.c_str(), allowed.c_str()));
    }

    ConfigurationTarget* target_;
    std::vector<TextProblem>& problems_;
    // Keyed by pointers into the tree being poured, so one TextPouring serves one tree only.
    std::map<Parameter*, int> given_;  // → the line that gave it
};

// The description's initial value as the program would write it, for the change marks.
std::string initialText(const Parameter& p) {
    // A fresh parameter is given only the type, limits and decimal places, so the initial value is
    // normalised the way a loaded value is. When it is refused, the raw description text is
    // compared instead.
    Parameter probe(p.name);
    probe.type = p.type;
    probe.lowLimit = p.lowLimit;
    probe.highLimit = p.highLimit;
    probe.decimalPlaces = p.decimalPlaces;
    return TakeValueText(probe, p.configurationValue) ? probe.valueText : p.configurationValue;
}

void markChanges(const DescBranch& branch, const std::map<Parameter*, int>& given) {
    for (const auto& p : branch.parameters()) {
        // All three marks are cleared on every parameter; only the value mark may be set again,
        // and only for a parameter the text named.
        p->valueChanged = p->editableChanged = p->ownerChanged = 0;
        // A given parameter with no initial value in the description always counts as changed.
        if (given.count(p.get())) p->valueChanged = p->configurationValue.empty() || p->valueText != initialText(*p);
    }
    for (const auto& sub : branch.subBranches()) markChanges(*sub, given);
}

std::optional<toml::table> parsed(std::string_view bytes, std::vector<TextProblem>* problems) {
    try {
        // toml::parse reports a syntax error by throwing parse_error, which becomes one problem
        // with the error's line and no key.
        return toml::parse(bytes);
    } catch (const toml::parse_error& e) {
        if (problems)
            problems->push_back({static_cast<int>(e.source().begin.line),
                                 {},
                                 FormatText(Text("IDS_TEXT_NOT_TOML"), std::string(e.description()))});
        return std::nullopt;
    }
}

}  // namespace

std::string StoreConfigurationText(int model, const DescBranch& root, const std::string& readAt) {
    std::string out = "# " + Text("IDS_TEXT_FORM_INTRO") + "\n# " + Text("IDS_TEXT_FORM_COMMENTS") + "\n\n";
    // The root's own parameters are keys of no table, which must come before the first.
    for (const auto& p : root.parameters()) storeParameter(out, *p);
    // TOML keys after a table header belong to that table, hence the root's keys come first; the
    // blank line before the header is left out when there were none.
    out += (root.parameters().empty() ? "[" : "\n[") + std::string(kHeader) + "]\n";
    // A model outside the catalogue's range writes no model lines, which on load means the current
    // model.
    if (model >= 0 && model < kModelCount)
        out += "model = " + quoted(modelDisplayName(model)) + "\ncatalogue_index = " + std::to_string(model) + "\n";
    if (const std::string firmware = valueOf(root, "ver"); !firmware.empty())
        out += "firmware = " + quoted(firmware) + "\n";
    if (const std::string address = valueOf(root, "Addr"); !address.empty())
        out += "address = " + quoted(address) + "\n";
    if (!readAt.empty()) out += "read = " + quoted(readAt) + "\n";
    out += "program = " + quoted(ProgramVersion()) + "\n";
    Path path;
    storeSubBranches(out, root, path);
    return out;
}

std::string ConfigurationTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r is the re-entrant POSIX form; the formatted result is 20 characters, well within
    // the buffer.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool LooksLikeConfigurationText(std::string_view bytes) {
    if (bytes.empty()) return false;
    // Control bytes other than tab, newline and carriage return, and DEL, mark the bytes as
    // binary. Bytes from 0x80 up are accepted without checking that they form valid UTF-8.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
    });
}

std::optional<ConfigurationTextHeader> PeekConfigurationText(std::string_view bytes) {
    const std::optional<toml::table> text = parsed(bytes, nullptr);
    if (!text) return std::nullopt;
    ConfigurationTextHeader header;
    if (const toml::table* table = (*text)[kHeader].as_table()) {
        std::vector<TextProblem> ignored;
        // Problems are dropped, so a header whose model fails its checks gives no model rather
        // than no header.
        header.model = headerModel(*table, ignored);
        if (const auto* readAt = table->get_as<std::string>("read")) header.readAt = readAt->get();
    }
    return header;
}

bool LoadConfigurationText(std::string_view bytes, ConfigurationTarget& target, std::vector<TextProblem>& problems) {
    problems.clear();
    const std::optional<toml::table> text = parsed(bytes, &problems);
    if (!text) return false;
    std::optional<int> model;
    // A text with no header table leaves the model empty, so both the scratch tree and the rebuild
    // use the current model.
    if (const toml::node* header = text->get(kHeader)) {
        if (const toml::table* table = header->as_table())
            model = headerModel(*table, problems);
        else
            problems.push_back({lineOf(*header), std::string(kHeader), Text("IDS_TEXT_NO_MODEL")});
        // A header problem stops the load before any tree is built.
        if (!problems.empty()) return false;
    }
    // Every line is checked against a tree of the model's own first: a refused text
    // leaves the document as it was.
    const std::unique_ptr<TreeDescription> scratch = target.ScratchTree(model);
    if (!scratch || !scratch->rootBranch) {
        problems.push_back({1, {}, Text("IDS_TEXT_NO_TREE")});
        return false;
    }
    Path path;
    // This pass has no target, so no Log parameter is reported; its problems alone decide whether
    // the document is touched.
    TextPouring(nullptr, problems).pourTable(*text, *scratch->rootBranch, path);
    if (!problems.empty()) {
        // A stable sort by line keeps problems from the same line in the order they were found.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const TextProblem& a, const TextProblem& b) { return a.line < b.line; });
        return false;
    }
    // The document changes only from here on; path is empty again after the first pass and is
    // reused.
    DescBranch* root = target.RebuildTree(model);
    if (!root) {
        problems.push_back({1, {}, Text("IDS_TEXT_NO_TREE")});
        return false;
    }
    TextPouring pouring(&target, problems);
    pouring.pourTable(*text, *root, path);
    markChanges(*root, pouring.given());
    return problems.empty();
}

std::string DescribeTextProblems(const std::vector<TextProblem>& problems) {
    // Enough to mend the text by; a text of another model would list every line.
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const TextProblem& problem = problems[i];
        if (!text.empty()) text += "\n";
        // With 13 problems, 10 lines are shown, then one line telling of the 3 more.
        if (i == kShown) {
            text += FormatTextArgs(Text("IDS_TEXT_MORE_PROBLEMS"), static_cast<int>(problems.size() - kShown));
            break;
        }
        // An empty key, as a parse error or a missing tree gives, uses the form without a key.
        text += problem.key.empty() ? FormatTextArgs(Text("IDS_TEXT_LINE"), problem.line, problem.what.c_str())
                                    : FormatTextArgs(Text("IDS_TEXT_LINE_KEY"), problem.line, problem.key.c_str(),
                                                     problem.what.c_str());
    }
    return text;
}

}  // namespace vantor
