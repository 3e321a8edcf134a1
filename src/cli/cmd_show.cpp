// vantorctl show and diff: configuration files without a module.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/offline_document.h"
#include "cli/tree_print.h"
#include "cli/tree_walk.h"
#include "description/catalogue.h"
#include "text/texts.h"

namespace vantor::cli {

// Declared extern so that this const array has external linkage and the command table can reach it
// through commands.h. On a usage error it is printed followed by kOfflineOptionsUsage.
extern const char kShowUsage[] =
    "usage: vantorctl show [FILE OPTIONS] [--format text|tsv|json] FILE\n"
    "Prints the tree stored in FILE with values, errors and marks, without a module.\n"
    "tsv: branch path, name, data index, value, error, then the marks: \"changed\" when\n"
    "the value, editable or owner attribute was changed, read/write or read-only, and\n"
    "the owner (Company or unknown). The status is 1, with nothing printed, when FILE\n"
    "cannot be read to its end.\n";
extern const char kDiffUsage[] =
    "usage: vantorctl diff [FILE OPTIONS] A B\n"
    "Compares two configuration files of one model: one line per parameter whose value\n"
    "or marks differ, \"path / name[:index]<TAB>in A<TAB>in B\", marks in brackets\n"
    "where they differ. Either may be a text form, which has no marks and names only\n"
    "what can be written: then only the values it names are compared. The status is 0\n"
    "when the files hold the same, 1 when not, 2 when one cannot be read to its end.\n";

// Needs exactly one word after the options, the FILE. It opens FILE as an offline document with
// the scanned file options and prints its root tree in the chosen format, which is text unless
// --format names another. Returns 1 when the file does not open.
int runShow(const Arguments& args) {
    OfflineDocument file;
    FileOptions options;
    cmdline::Scanner scanner;
    options.addTo(scanner);
    TreeFormat format = TreeFormat::Text;
    // As with the other value callbacks, an empty return accepts the value and a non-empty one is
    // the option's error text.
    scanner.value("--format", [&format](const std::string& value) {
        return parseTreeFormat(value, format) ? std::string() : kTreeFormatError;
    });
    std::vector<std::string> words;
    std::string error = scanner.scan(args, words);
    // The word count is checked only after a clean scan, so a scan error is the one reported.
    if (error.empty() && words.size() != 1) error = "give one FILE";
    if (!error.empty()) return usageError("show", error, (std::string(kShowUsage) + kOfflineOptionsUsage).c_str());
    if (!file.open(words.front(), options)) return 1;
    printTree(file.root(), format, true);
    return 0;
}

namespace {

// What one parameter holds in a file: its value text, and its marks joined by ", ".
struct Entry {
    std::string value;
    std::string marks;
};

// "path / name[:index]" → what the file holds for it, in tree order.
std::vector<std::pair<std::string, Entry>> entriesOf(const DescBranch& root) {
    // Each label is the branch path and the parameter's Label joined by " / ". A parameter at the
    // root has no path part, so path "Net" with label "baud" gives "Net / baud", and an empty path
    // gives just "baud". The changed mark is included only when changedMark returns text, so an
    // unchanged parameter gets two parts: editable, then owner.
    std::vector<std::pair<std::string, Entry>> entries;
    root.ForEachParameter([&](Parameter& p, const std::string& path) {
        const std::string changed = changedMark(p);
        entries.push_back(
            {(path.empty() ? "" : path + " / ") + p.Label(),
             {p.valueText, (changed.empty() ? "" : changed + ", ") + editableMark(p) + ", " + ownerMark(p)}});
    });
    return entries;
}

// With marks, value "9600" and marks "M" give "9600 [M]". Without marks, only the value is shown.
std::string shown(const Entry& entry, bool withMarks) {
    return withMarks ? entry.value + " [" + entry.marks + "]" : entry.value;
}

}  // namespace

// A is opened and its entries are collected first, then B is opened. B is used only when both hold
// the same model. Each of A's labels is looked up in B, and a line is printed only where they
// differ. The status is 2 when either file cannot be read, and 1 for a model mismatch or when any
// line is printed.
int runDiff(const Arguments& args) {
    FileOptions options;
    cmdline::Scanner scanner;
    options.addTo(scanner);
    std::vector<std::string> words;
    std::string error = scanner.scan(args, words);
    if (error.empty() && words.size() != 2) error = "give two files, A and B";
    if (!error.empty()) return usageError("diff", error, (std::string(kDiffUsage) + kOfflineOptionsUsage).c_str());
    constexpr int kCannotRead = 2;
    OfflineDocument a, b;
    if (!a.open(words[0], options)) return kCannotRead;
    const int modelOfA = a.document().session().model();
    const auto inA = entriesOf(a.root());
    if (!b.open(words[1], options)) return kCannotRead;
    const int modelOfB = b.document().session().model();
    // A model mismatch ends with status 1 and a message, not with status 2, since both files were
    // read.
    if (modelOfB != modelOfA) {
        std::fprintf(stderr, "vantorctl diff: %s is a %s configuration, %s a %s one\n", words[0].c_str(),
                     modelDisplayName(modelOfA).c_str(), words[1].c_str(), modelDisplayName(modelOfB).c_str());
        return 1;
    }
    // B is keyed by label for lookup, while A keeps its tree order, which sets the order of the
    // printed lines. If a label appears twice, emplace keeps the first one.
    std::map<std::string, Entry> inB;
    for (auto& [label, entry] : entriesOf(b.root())) inB.emplace(label, entry);

    const bool textA = a.document().holdsTextForm(), textB = b.document().holdsTextForm();
    // A value equal to this keyed text is taken as one that a text form does not name.
    const std::string noData = Text("IDS_NODATA");
    int differences = 0;
    for (const auto& [label, entry] : inA) {
        const auto other = inB.find(label);
        if (other == inB.end()) continue;  // one model, one tree: never
        // What a text form does not name, it says nothing about.
        if ((textA && entry.value == noData) || (textB && other->second.value == noData)) continue;
        // Marks are compared only when neither file is a text form, because a text form carries no
        // marks.
        const bool marksDiffer = !textA && !textB && entry.marks != other->second.marks;
        if (entry.value == other->second.value && !marksDiffer) continue;
        std::printf("%s\t%s\t%s\n", label.c_str(), shown(entry, marksDiffer).c_str(),
                    shown(other->second, marksDiffer).c_str());
        ++differences;
    }
    // Status 1 as soon as a single line was printed, 0 otherwise.
    return differences ? 1 : 0;
}

}  // namespace vantor::cli
