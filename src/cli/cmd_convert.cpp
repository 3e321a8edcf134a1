// vantorctl export and import: a configuration between its binary and its text form,
// without a module.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/offline_document.h"
#include "document/configuration_text.h"
#include "platform/file_access.h"

namespace vantor::cli {

// extern gives the const array external linkage for use from other files.
extern const char kExportUsage[] =
    "usage: vantorctl export [FILE OPTIONS] FILE [-o|--output OUT.toml]\n"
    "Writes the configuration in FILE as text (TOML): one table per branch, one line per\n"
    "parameter that can be written, the others as comments. To OUT, or to the standard\n"
    "output without -o. 'vantorctl import' turns it back.\n";
// Also extern, so it is visible outside this file.
extern const char kImportUsage[] =
    "usage: vantorctl import [FILE OPTIONS] FILE.toml -o|--output OUT.vantor\n"
    "Checks every line of the configuration text FILE.toml against the model's\n"
    "description and writes it as a configuration file OUT; nothing is written when a\n"
    "line is refused (the message names the line). --model names the model of a text\n"
    "whose header names none.\n";

namespace {

// The input file, the optional output path and the file options shared by export and import.
struct Conversion {
    FileOptions options;
    std::string in, out;
};

// The words of the command; a usage error's status, or 0.
int scan(const char* command, const char* usage, const Arguments& args, bool outRequired, Conversion& conversion) {
    cmdline::Scanner scanner;
    conversion.options.addTo(scanner);
    scanner.value("--output", [&conversion](const std::string& value) {
        conversion.out = value;
        return std::string();
    });
    // The copy rewrites each "-o" word, so the scanner needs to know only "--output".
    Arguments spelled = args;  // "-o" is the short spelling of "--output"
    std::replace(spelled.begin(), spelled.end(), std::string("-o"), std::string("--output"));
    std::vector<std::string> words;
    std::string error = scanner.scan(spelled, words);
    // Exactly one input file is accepted; more or none is a usage error.
    if (error.empty() && words.size() != 1) error = "give one FILE";
    // Only import requires -o, because export can fall back to the standard output.
    if (error.empty() && outRequired && conversion.out.empty()) error = "give the file to write with -o";
    // The usage text adds the offline file options to the command's own text.
    if (!error.empty()) return usageError(command, error, (std::string(usage) + kOfflineOptionsUsage).c_str());
    conversion.in = words.front();
    return 0;
}

// Writes the bytes through saveFileAtomically and returns 0; on failure it prints the path and the
// reason to stderr and returns 1.
int saved(const char* command, const std::string& path, const std::string& bytes) {
    std::string reason;
    if (saveFileAtomically(path, bytes, reason)) return 0;
    std::fprintf(stderr, "vantorctl %s: %s: %s\n", command, path.c_str(), reason.c_str());
    return 1;
}

}  // namespace

int runExport(const Arguments& args) {
    Conversion conversion;
    if (const int status = scan("export", kExportUsage, args, false, conversion)) return status;
    OfflineDocument file;
    // A file that cannot be opened ends with status 1 and writes nothing.
    if (!file.open(conversion.in, conversion.options)) return 1;
    CPlimoDoc& document = file.document();
    // The text is built from the session's model, the tree and the values' time.
    const std::string text = StoreConfigurationText(document.session().model(), file.root(), document.valuesTime());
    if (!conversion.out.empty()) return saved("export", conversion.out, text);
    // Without -o the text goes to stdout.
    std::fputs(text.c_str(), stdout);
    return 0;
}

int runImport(const Arguments& args) {
    Conversion conversion;
    if (const int status = scan("import", kImportUsage, args, true, conversion)) return status;
    OfflineDocument file;
    // A refused line makes open fail, so no output file is written.
    if (!file.open(conversion.in, conversion.options)) return 1;
    // The binary form is built from the model and the root branch, then saved atomically to the -o
    // path.
    return saved("import", conversion.out,
                 StoreConfiguration(file.document().session().model(), file.document().rootBranch()));
}

}  // namespace vantor::cli
