/*
 * Gets a command-line run ready before any job. Settings the program cannot use are refused.
 * Usable settings and the adapter mode go into the program's network settings element, and the
 * document starts up, so the port opens with them. Then the start document opens. Only when a tree
 * exists, and only with "aply", does its network branch take the same settings.
 */
#include "document/command_line_start.h"

#include "document/command_line_network.h"
#include "document/configuration_document.h"
#include "platform/user_interface.h"

namespace vantor {

namespace {

// If a file fails the model check or cannot be opened, a new document takes its place. A write job
// instead records the missing file and stops here.
bool openStartDocument(CPlimoDoc& document, StartCommand start, const std::string& file) {
    switch (start) {
    case StartCommand::OpenFile:
        if (document.ConfirmFileModel(file) && document.OnOpenDocument(file)) return true;
        if (document.commandLine().options & kOptWrite) {
            document.session().outcome().setResultBit(kResultWriteFileMissing);
            return false;
        }
        return document.OnNewDocument();
    case StartCommand::NewDocumentWithFilePath:
        if (!document.OnNewDocument()) return false;
        // The path is set after OnNewDocument, because that call clears it; a later save then goes
        // to the command-line file.
        document.setPathName(file);
        return true;
    default: return document.OnNewDocument();
    }
}

}  // namespace

bool StartCommandLineDocument(CPlimoDoc& document, StartCommand start, const std::string& file) {
    const CommandLineSettings& settings = document.commandLine();
    // Refused settings are neither used nor kept: the run ends before the port opens.
    if (const std::string refusal = CommandLineNetworkRefusal(settings, document.networkSettings()); !refusal.empty()) {
        document.ui().message(refusal, "", MessageIcon::Error, MessageButtons::Ok);
        document.session().outcome().setResultBit(kResultPortNotOpened);
        return false;
    }
    // A null branch leaves the tree alone, since no tree is built yet. The returned flag is not
    // needed because StartUp opens the port next anyway.
    ApplyCommandLineNetworkSettings(settings, document.networkSettings(), nullptr);
    ApplyCommandLineAdapterMode(settings, document.networkSettings());
    document.StartUp();  // opens the port with those settings
    // StartUp sets exitRequested for "test" or for the dialog's Exit, and then no document is
    // made.
    if (document.exitRequested() || !openStartDocument(document, start, file)) return false;
    // This second call runs only now because the network branch comes from the tree that the start
    // document built.
    if (settings.options & kOptAply)
        ApplyCommandLineNetworkSettings(settings, document.networkSettings(), document.networkBranch());
    return true;
}

void StopLinkForExit(LinkSession& session) {
    session.cancelEvent().set();
    session.stopEvent().set();
}

}  // namespace vantor
