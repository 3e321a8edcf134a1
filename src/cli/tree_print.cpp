/*
 * Prints a built parameter tree as indented text, as tab-separated rows with branch paths, or as
 * nested JSON, according to the --format word. All three formats can add the same marks, built by
 * changedMark, editableMark and ownerMark. printTree only dispatches to one printer. The text and
 * JSON printers recurse with ForEachMember, so parameters and sub-branches keep their description
 * order. The TSV printer flattens the tree with ForEachParameter.
 */
#include "cli/tree_print.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "cli/module_session.h"
#include "cli/tree_walk.h"
#include "text/texts.h"

namespace vantor::cli {

extern const char kTreeFormatError[] = "--format is text, tsv or json";

// On an unknown word `format` is left unchanged and false is returned, so the caller's default
// survives.
bool parseTreeFormat(const std::string& word, TreeFormat& format) {
    if (word == "text")
        format = TreeFormat::Text;
    else if (word == "tsv")
        format = TreeFormat::Tsv;
    else if (word == "json")
        format = TreeFormat::Json;
    else
        return false;
    return true;
}

std::string changedMark(const Parameter& p) {
    // Any one of the three change flags is enough. The empty string means unchanged, and both the
    // text and JSON printers test for that emptiness.
    return p.valueChanged || p.editableChanged || p.ownerChanged ? "changed" : "";
}
std::string editableMark(const Parameter& p) { return Text(p.editable ? "IDS_STRING156" : "IDS_STRING157"); }
std::string ownerMark(const Parameter& p) { return Text(p.manufacturerOwned ? "IDS_STRING158" : "IDS_STRING159"); }

namespace {

void printText(const DescBranch& branch, int depth, bool withMarks) {
    // Indentation is two spaces per depth: the root sits at column 0, its parameters and
    // sub-branches at 2, and the sub-branches' parameters at 4.
    std::printf("%*s%s\n", 2 * depth, "", branch.name().c_str());
    branch.ForEachMember(
        [&](Parameter& p) {
            std::string marks;
            if (withMarks) {
                const std::string changed = changedMark(p);
                // With marks this gives "  [changed, <editable>, <owner>]". The changed word and
                // its comma drop out when nothing changed.
                marks = "  [" + (changed.empty() ? "" : changed + ", ") + editableMark(p) + ", " + ownerMark(p) + "]";
            }
            // The error text follows after "  ! " only when there is one.
            std::printf("%*s%s = %s%s%s%s\n", 2 * depth + 2, "", p.Label().c_str(), p.valueText.c_str(), marks.c_str(),
                        p.errorText.empty() ? "" : "  ! ", p.errorText.c_str());
        },
        [&](DescBranch& b) { printText(b, depth + 1, withMarks); });
}

void printTsv(const DescBranch& root, bool withMarks) {
    root.ForEachParameter([&](Parameter& p, const std::string& path) {
        // Each row holds path, name, data index, value and error, plus three mark columns with
        // --marks. Empty fields are still printed so every row has the same number of tabs. The
        // root's own parameters have an empty path.
        const std::string index = p.indexed ? std::to_string(p.dataIndex) : std::string();
        std::printf("%s\t%s\t%s\t%s\t%s", path.c_str(), p.name.c_str(), index.c_str(), p.valueText.c_str(),
                    p.errorText.c_str());
        if (withMarks)
            std::printf("\t%s\t%s\t%s", changedMark(p).c_str(), editableMark(p).c_str(), ownerMark(p).c_str());
        std::printf("\n");
    });
}

// Each branch becomes an object with "branch", "parameters" and "branches". ordered_json keeps the
// keys in insertion order instead of sorting them.
nlohmann::ordered_json toJson(const DescBranch& branch, bool withMarks) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    nlohmann::ordered_json branches = nlohmann::ordered_json::array();
    branch.ForEachMember(
        [&](Parameter& p) {
            nlohmann::ordered_json item = {{"name", p.name}};
            // "index" appears only for indexed parameters, and "error" only when the error text is
            // not empty.
            if (p.indexed) item["index"] = p.dataIndex;
            item["value"] = p.valueText;
            if (!p.errorText.empty()) item["error"] = p.errorText;
            if (withMarks) {
                // "changed" and "editable" become JSON booleans, while "owner" keeps the keyed
                // text.
                item["changed"] = !changedMark(p).empty();
                item["editable"] = p.editable != 0;
                item["owner"] = ownerMark(p);
            }
            parameters.push_back(std::move(item));
        },
        [&](DescBranch& b) { branches.push_back(toJson(b, withMarks)); });
    return {{"branch", branch.name()}, {"parameters", std::move(parameters)}, {"branches", std::move(branches)}};
}

}  // namespace

void printTree(const DescBranch& root, TreeFormat format, bool withMarks) {
    switch (format) {
    case TreeFormat::Tsv: printTsv(root, withMarks); break;
    // dump(2) indents every nesting level by two spaces.
    case TreeFormat::Json: std::printf("%s\n", toJson(root, withMarks).dump(2).c_str()); break;
    case TreeFormat::Text: printText(root, 0, withMarks); break;
    }
}

}  // namespace vantor::cli
