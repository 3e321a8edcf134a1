// vantorctl save, load and compare: a configuration file and the module, as the
// unattended read and write jobs and the comparison do them.

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/module_session.h"
#include "cli/tree_walk.h"
#include "description/catalogue.h"
#include "document/configuration_file.h"
#include "document/read_job.h"
#include "document/review.h"
#include "platform/file_access.h"
#include "text/texts.h"

namespace vantor::cli {

// Implements the save, load and compare commands on top of a ModuleSession and its document. Each
// run function first scans its flags and words. It then opens the link and identifies the model.
// save reads the whole tree and stores it. load loads FILE and writes all of its parameters, only
// the changed ones, or only the named ones. compare loads FILE and reports how it differs from the
// module. Opening a file for the module always goes through openForModule, which checks the file's
// stored model first. Status codes come from the session's outcome, and jobStatus raises a zero
// code after a failed step to 1.
extern const char kSaveUsage[] =
    "usage: vantorctl save [LINK OPTIONS] FILE\n"
    "The unattended read job: identifies the module, reads its whole tree and stores it\n"
    "in FILE (the previous file is replaced only by a complete new one), as text when\n"
    "its name ends in .toml (see export). A read that did not end (cancelled, the\n"
    "module or the port lost) leaves FILE as it was and goes to FILE.incomplete.vantor\n"
    "beside it. The status is the job's exit code: 0,\n"
    "or 200 + the lowest result bit (201 port, 202 no answer, 203 transmission or a\n"
    "parameter failed, 204 module error, 205 cancelled, SIGTERM or Ctrl+C, 206 not\n"
    "recognised, 207 file not saved).\n";
extern const char kLoadUsage[] =
    "usage: vantorctl load [LINK OPTIONS] [--changes] [--force] FILE\n"
    "       vantorctl load [LINK OPTIONS] [--force] FILE --only NAME[:INDEX]...\n"
    "The unattended write job: loads FILE and writes its whole tree to the module, or\n"
    "with --changes only the parameters changed in it, or with --only exactly the named\n"
    "ones (nothing is written when one of them is not in the tree or cannot be written).\n"
    "FILE may be a text form (see export): it writes the parameters it names, and with\n"
    "--changes those whose value differs from the module's; a line it refuses stops\n"
    "the load before anything is written, --force or not.\n"
    "A file of another model than the module's is refused unless --force. The status is\n"
    "the job's exit code (see save); 1 when a named parameter was not written.\n";
extern const char kCompareUsage[] =
    "usage: vantorctl compare [LINK OPTIONS] [--force] [--all] FILE\n"
    "Loads FILE and compares every parameter with the module; prints the comparison\n"
    "report, and with --all then every difference on a line of its own, fields\n"
    "separated by a tab: branch path, NAME[:INDEX], the file's value, the module's value,\n"
    "read/write or read-only (whether load --only can write it). The status is 0\n"
    "without differences, 1 with.\n";

namespace {

// The job's exit code; 1 when the job failed without a result bit saying why.
int jobStatus(const CPlimoDoc& document) {
    // A job that stops early may set no result bit. A zero code is therefore raised to 1, while
    // any non-zero code, for example 201, is passed through unchanged.
    const int code = document.session().outcome().exitCode();
    return code ? code : 1;
}

// Identifies the module and opens FILE for it: a file of another model only with
// `force`. False after a message.
bool openForModule(ModuleSession& session, const std::string& path, bool force) {
    // The order matters: the module's model must be known before the file's stored model can be
    // checked against it.
    if (!session.open() || !session.chooseModel(false)) return false;
    std::string bytes, reason;
    if (!ReadConfigurationFile(path, bytes, reason)) {
        std::fprintf(stderr, "vantorctl: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    // Only the model is taken from the raw bytes, so a mismatch is refused before the document
    // loads anything. A missing model or kNoModel skips the check, and force lets a mismatch
    // through.
    const std::optional<int> stored = PeekConfigurationModel(bytes);
    if (stored && *stored != kNoModel && *stored != session.model() && !force) {
        std::fprintf(stderr, "vantorctl: %s holds a configuration of %s, the module is a %s (--force loads it)\n",
                     path.c_str(), modelDisplayName(*stored).c_str(), modelDisplayName(session.model()).c_str());
        return false;
    }
    // The document opens the file by its path. The bytes read above serve only the model check.
    return session.document().OnOpenDocument(path);
}

// The command's words: FILE first, then whatever else may follow it.
int scanFileWords(const char* command, const char* usage, const Arguments& args, cmdline::Scanner& scanner,
                  ModuleSession& session, std::vector<std::string>& words) {
    // A non-zero status from the option scan is returned as it is. An empty word list means FILE
    // was not given.
    if (const int status = scanModuleOptions(command, usage, args, scanner, session, words, true)) return status;
    if (words.empty()) return usageError(command, "give one FILE", usage);
    return 0;
}

// This is for commands that take FILE alone, so exactly one word is accepted. For example, "save a
// b" fails with the usage text, and path receives the single word otherwise.
int scanFileCommand(const char* command, const char* usage, const Arguments& args, cmdline::Scanner& scanner,
                    ModuleSession& session, std::string& path) {
    std::vector<std::string> words;
    if (const int status = scanFileWords(command, usage, args, scanner, session, words)) return status;
    if (words.size() != 1) return usageError(command, "give one FILE", usage);
    path = words.front();
    return 0;
}

// The parameters `names` refers to, each once, in the order given; empty after a
// message when one is not in the tree or cannot be written.
std::vector<Parameter*> namedForWrite(const DescBranch& root, const std::vector<std::string>& names) {
    std::vector<Parameter*> found;
    for (const std::string& name : names) {
        ParameterRef ref;
        // A word that does not parse as NAME[:INDEX] counts as not found, so it gets the same
        // message as an unknown name.
        Parameter* parameter = parseParameterRef(name, ref) ? findParameter(root, ref) : nullptr;
        // The checks run in order: existence, then writability, then whether the file held a value
        // at all, which the IDS_NODATA text marks. The first problem empties the whole result, so
        // nothing gets written.
        const char* problem = !parameter                                   ? "is not a parameter of the tree"
                              : !parameter->userEditable                   ? "cannot be written"
                              : parameter->valueText == Text("IDS_NODATA") ? "holds no value in the file"
                                                                           : nullptr;
        if (problem) {
            std::fprintf(stderr, "vantorctl load: %s %s\n", name.c_str(), problem);
            return {};
        }
        // Words that resolve to the same parameter, such as NAME given twice, are kept once, at
        // the position of their first appearance.
        if (std::find(found.begin(), found.end(), parameter) == found.end()) found.push_back(parameter);
    }
    return found;
}

// Writes exactly `names` of the loaded file; each failure on stderr.
int loadOnly(CPlimoDoc& document, const std::vector<std::string>& names) {
    const std::vector<Parameter*> parameters = namedForWrite(*document.rootBranch(), names);
    // runLoad always passes at least one name here. An empty list therefore means a name was
    // refused, and the command ends without writing.
    if (parameters.empty() || !WriteOnly(document, parameters)) return jobStatus(document);
    bool allWritten = true;
    // WriteOnly succeeding as a job does not mean every parameter was written. A non-empty
    // errorText marks each parameter that failed, and each of those is reported.
    for (const Parameter* parameter : parameters) {
        if (parameter->errorText.empty()) continue;
        allWritten = false;
        std::fprintf(stderr, "vantorctl load: %s: %s\n", parameter->Label().c_str(), parameter->errorText.c_str());
    }
    const int code = document.session().outcome().exitCode();
    // An outcome code wins; otherwise the result is 1 when any named parameter failed. For
    // example, code 0 with one errorText gives 1, and code 203 gives 203 either way.
    return code || allWritten ? code : 1;
}

// A text form has no change marks: what differs from the module is its change.
int loadDifferences(CPlimoDoc& document) {
    // The review compares the loaded text form with the module, and only the rows it selects are
    // written.
    ModuleReview review(document);
    if (!review.Compare()) return jobStatus(document);
    // Finding no differences is not a failure: the note goes to stderr and the outcome's code is
    // returned.
    if (review.selectedCount() == 0) {
        std::fprintf(stderr, "vantorctl load: %s\n", Text("IDS_NOTHING_TO_WRITE").c_str());
        return document.session().outcome().exitCode();
    }
    if (!review.WriteSelected()) return jobStatus(document);
    return document.session().outcome().exitCode();
}

// Prints one tab-separated line per review row, in the order rows() gives them. The last column is
// one of two texts, chosen by whether load --only could write that parameter.
void printDifferences(const ModuleReview& review) {
    for (const ReviewRow& row : review.rows())
        std::printf("%s\t%s\t%s\t%s\t%s\n", row.path.c_str(), row.label.c_str(), row.fileValue.c_str(),
                    row.moduleValue.c_str(), Text(row.writable ? "IDS_STRING156" : "IDS_STRING157").c_str());
}

}  // namespace

int runSave(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::string path;
    if (const int status = scanFileCommand("save", kSaveUsage, args, scanner, session, path)) return status;
    std::string reason;
    // The destination is checked before the module is touched, so an unusable FILE gives status 1
    // without opening the port.
    if (!canSaveFile(path, reason)) {
        std::fprintf(stderr, "vantorctl save: %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    CPlimoDoc& document = session.document();
    // Each step needs the one before it: the tree is loaded for the model that chooseModel settled
    // on.
    if (!session.open() || !session.chooseModel(false) || !session.loadTree()) return jobStatus(document);
    document.ReadAll(TreeScope::WholeTree);
    // The file is still saved whatever the read ended with. The read's result reaches the status
    // through the session outcome, not through a return value.
    MarkFailedRead(document.lastOutcome(), document.session().outcome());
    // SaveReadJobFile returns the path it wrote. It returns an empty string when nothing was
    // saved, FILE itself for a complete read, and a different name otherwise, which is reported as
    // a note.
    const std::string saved = SaveReadJobFile(document, path, reason);
    if (saved.empty())
        std::fprintf(stderr, "vantorctl save: %s: %s\n", path.c_str(), reason.c_str());
    else if (saved != path)
        std::fprintf(stderr, "vantorctl save: %s\n", IncompleteReadNote(saved).c_str());
    return document.session().outcome().exitCode();
}

int runLoad(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    bool changesOnly = false, force = false, only = false;
    scanner.flag("--changes", [&changesOnly] { changesOnly = true; });
    scanner.flag("--force", [&force] { force = true; });
    scanner.flag("--only", [&only] { only = true; });
    std::vector<std::string> words;
    if (const int status = scanFileWords("load", kLoadUsage, args, scanner, session, words)) return status;
    // The flags are set during the scan, so their combinations are only checked afterwards,
    // whatever order they were given in.
    if (only && changesOnly) return usageError("load", "--only and --changes exclude each other", kLoadUsage);
    // With --only, the words are FILE and then at least one NAME. For example, "load f.vantor
    // --only a b" gives the words f.vantor, a and b.
    if (only && words.size() < 2) return usageError("load", "--only wants the NAMEs after FILE", kLoadUsage);
    if (!only && words.size() != 1) return usageError("load", "give one FILE", kLoadUsage);
    CPlimoDoc& document = session.document();
    if (!openForModule(session, words.front(), force)) return jobStatus(document);
    // The words after FILE are the names, which are written before any --changes handling; the two
    // options exclude each other.
    if (only) return loadOnly(document, {words.begin() + 1, words.end()});
    // A text form carries no change marks. For it, --changes writes whatever differs from the
    // module instead of calling WriteChanges.
    if (changesOnly && document.holdsTextForm()) return loadDifferences(document);
    // Otherwise the document writes either its marked changes or every parameter of the tree.
    const bool ran =
        changesOnly ? document.WriteChanges(TreeScope::WholeTree) : document.WriteAll(TreeScope::WholeTree);
    if (!ran) return jobStatus(document);
    return document.session().outcome().exitCode();
}

int runCompare(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    bool force = false, all = false;
    scanner.flag("--force", [&force] { force = true; });
    scanner.flag("--all", [&all] { all = true; });
    std::string path;
    if (const int status = scanFileCommand("compare", kCompareUsage, args, scanner, session, path)) return status;
    // compare's status only means "no differences" or "differences", so a failed open also gives
    // 1.
    if (!openForModule(session, path, force)) return 1;
    if (!all) {
        // The document's report, as the menu's comparison shows it.
        if (!session.document().Compare(TreeScope::WholeTree)) return 1;
        return session.document().compareReport().differences() == 0 ? 0 : 1;
    }
    // With --all, the review's rows are the differences, so an empty row list gives status 0.
    ModuleReview review(session.document());
    if (!review.Compare()) return 1;
    printDifferences(review);
    return review.rows().empty() ? 0 : 1;
}

}  // namespace vantor::cli
