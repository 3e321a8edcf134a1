#pragma once
// What the program that makes a document decided for it: the command line it runs with
// and what the person may do. The document hands the link's part to its session; nothing
// below the front end looks these up anywhere else.

#include <string>

#include "document/command_line_settings.h"
#include "link/link_session.h"

namespace vantor {

struct DocumentSetup {
    CommandLineSettings commandLine;
    std::string commandLineFile;
    std::string errorLogPath;
    // Where the help file is looked for: the program's folder, with a separator at the end.
    std::string programDirectory;
    bool highestAccessLevel = false;

    // The session's part: an unattended job shows no port failure and signals the end of
    // each task; "silent" keeps the port message away in interactive use too.
    SessionChoices sessionChoices() const {
        const bool unattended = commandLine.options & kOptCommandLineMode;
        SessionChoices choices;
        choices.showPortFailures = !unattended && !(commandLine.mode & kModeSilent);
        choices.unattended = unattended;
        choices.saveAfterRead = unattended && (commandLine.options & kOptRead);
        choices.attributeWriting = highestAccessLevel;
        choices.errorLogPath = errorLogPath;
        return choices;
    }
};

}  // namespace vantor
