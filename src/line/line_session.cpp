/*
 * Sets up a separate document for line jobs: its messages reach the log callback before the silent
 * default answer, and it runs at the highest access level in command-line mode.
 */
#include "line/line_session.h"

#include <mutex>

namespace vantor {

namespace {

DocumentSetup unattendedSetup() {
    DocumentSetup setup;
    setup.highestAccessLevel = true;  // a restore writes what the backup read
    setup.commandLine.options = kOptCommandLineMode;
    return setup;
}

}  // namespace

MessageAnswer LineSession::Messages::message(const std::string& text, const std::string& caption, MessageIcon icon,
                                             MessageButtons buttons) {
    if (log_ && !text.empty()) log_(text);
    return SilentUserInterface::message(text, caption, icon, buttons);
}

LineSession::LineSession(std::function<void(const std::string& line)> log)
    : messages_(std::move(log)), document_(messages_, frontEnd_, unattendedSetup()) {}

LineSettings LineSession::takeLineOf(CPlimoDoc& person) {
    {
        // The person's link lock is held while its line closes, so none of that document's threads
        // is in the middle of an exchange.
        std::lock_guard lock(person.session().linkLock());
        person.link().CloseLine();
    }
    document_.description().descriptionFile = person.description().descriptionFile;
    return person.networkSettings().lineSettings();
}

LineSession::~LineSession() {
    // Threads stop before the line closes, so none is left talking on a closed port.
    document_.device().StopThreads();
    document_.link().CloseLine();
}

}  // namespace vantor
