// vantorctl get and set: single parameters of the model's tree.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/module_session.h"
#include "cli/offline_document.h"
#include "cli/tree_walk.h"
#include "description/catalogue.h"
#include "params/allowed_values.h"

namespace vantor::cli {

// Implements get and set for single parameters named as NAME[:INDEX] in the model's tree. Both
// commands prepare a session (open, model, tree) and resolve each word with lookUp. get reads each
// parameter through the link and prints it. set checks the value text with takeValue and then
// writes it through the link. set --file never touches the module: an OfflineDocument opens FILE,
// takes the value and saves the file again.
extern const char kGetUsage[] =
    "usage: vantorctl get [LINK OPTIONS] NAME[:INDEX]...\n"
    "Reads each parameter of the model's tree (found by name and data index) and\n"
    "prints NAME[:INDEX]<TAB>value. A failed read prints its error on stderr; the\n"
    "others are still read and the status is 1.\n";
extern const char kSetUsage[] =
    "usage: vantorctl set [LINK OPTIONS] NAME[:INDEX] VALUE\n"
    "       vantorctl set --file FILE NAME[:INDEX] VALUE\n"
    "Checks VALUE as the parameter's type and limits allow, writes it and prints\n"
    "NAME[:INDEX]<TAB>value. With --file the module is left alone: the value goes into\n"
    "FILE, marked as changed, so that 'vantorctl load --changes FILE' writes it.\n";

namespace {

// The session with the model's tree ready; null after a message.
bool prepare(ModuleSession& session) { return session.open() && session.chooseModel(false) && session.loadTree(); }

// The parameter the word names; null after a message.
Parameter* lookUp(const DescBranch& root, const std::string& word) {
    ParameterRef ref;
    // The two failures get two messages: a word that does not parse, and a name the tree does not
    // hold.
    if (!parseParameterRef(word, ref)) {
        std::fprintf(stderr, "vantorctl: '%s' is not NAME or NAME:INDEX\n", word.c_str());
        return nullptr;
    }
    Parameter* parameter = findParameter(root, ref);
    if (!parameter) std::fprintf(stderr, "vantorctl: the description holds no parameter %s\n", word.c_str());
    return parameter;
}

// Takes VALUE into the parameter as the person's entry; false after the refusal.
bool takeValue(Parameter& parameter, const std::string& value) {
    // On refusal, the message lists the allowed values when AllowedValues can name any. It then
    // reads "refuses 'x': it takes …"; otherwise it ends after the quoted value.
    if (TakeValueText(parameter, value)) return true;
    const std::string allowed = AllowedValues(parameter);
    std::fprintf(stderr, "vantorctl: %s refuses '%s'%s%s\n", parameter.Label().c_str(), value.c_str(),
                 allowed.empty() ? "" : ": it takes ", allowed.c_str());
    return false;
}

// set --file: the value into the file, checked as for the module.
int setInFile(const std::string& path, const std::string& word, const std::string& value) {
    OfflineDocument file;
    // Only the file's own tree is searched; no link is opened for set --file.
    if (!file.open(path, {})) return 1;
    Parameter* parameter = lookUp(file.root(), word);
    if (!parameter || !takeValue(*parameter, value)) return 1;
    std::string reason;
    // FILE is saved only after the value was accepted, so a refused value leaves it unchanged.
    if (!file.document().OnSaveDocument(path, reason)) {
        std::fprintf(stderr, "vantorctl set: %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    // This prints valueText as the parameter holds it after taking the value, not the raw VALUE
    // word.
    std::printf("%s\t%s\n", parameter->Label().c_str(), parameter->valueText.c_str());
    return 0;
}

}  // namespace

int runGet(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("get", kGetUsage, args, scanner, session, words, true)) return status;
    // The usage shown here adds the link-options text to the command's own.
    if (words.empty())
        return usageError("get", "name a parameter", (std::string(kGetUsage) + kLinkOptionsUsage).c_str());
    if (!prepare(session)) return 1;
    int status = 0;
    // Every word is tried even after a failure. status becomes 1 at the first failed word and
    // stays 1.
    for (const std::string& word : words) {
        Parameter* parameter = lookUp(*session.root(), word);
        // A read result of 0 is success.
        if (parameter && session.link().ReadParameter(*parameter, true) == 0) {
            std::printf("%s\t%s\n", parameter->Label().c_str(), parameter->valueText.c_str());
            continue;
        }
        // An unknown name already printed its message in lookUp, so only a failed read prints the
        // parameter's errorText here.
        if (parameter) std::fprintf(stderr, "%s: %s\n", parameter->Label().c_str(), parameter->errorText.c_str());
        status = 1;
    }
    return status;
}

int runSet(const Arguments& args) {
    ModuleSession session;
    cmdline::Scanner scanner;
    std::string file;
    // An empty --file value is refused during the scan, so a non-empty file afterwards always
    // means set --file.
    scanner.value("--file", [&file](const std::string& value) {
        file = value;
        return value.empty() ? std::string("--file needs a path") : std::string();
    });
    std::vector<std::string> words;
    if (const int status = scanModuleOptions("set", kSetUsage, args, scanner, session, words, true)) return status;
    if (words.size() != 2)
        return usageError("set", "give NAME[:INDEX] and VALUE", (std::string(kSetUsage) + kLinkOptionsUsage).c_str());
    // With --file, the link options are scanned but the session is never opened.
    if (!file.empty()) return setInFile(file, words[0], words[1]);
    if (!prepare(session)) return 1;
    Parameter* parameter = lookUp(*session.root(), words[0]);
    if (!parameter || !takeValue(*parameter, words[1])) return 1;
    // A non-zero result from WriteParameter means failure, and the parameter's errorText says why.
    if (session.link().WriteParameter(*parameter, 1) != 0) {
        std::fprintf(stderr, "%s: %s\n", parameter->Label().c_str(), parameter->errorText.c_str());
        return 1;
    }
    std::printf("%s\t%s\n", parameter->Label().c_str(), parameter->valueText.c_str());
    return 0;
}

}  // namespace vantor::cli
