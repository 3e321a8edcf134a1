#pragma once
// A document of its own for a job on a whole line, apart from the document a person
// edits: its tasks run unattended (no dialog; the wait is the caller's thread waiting
// for the task), and the messages of its link become lines of the job's log.

#include <functional>
#include <optional>
#include <string>

#include "document/configuration_document.h"

namespace vantor {

class LineSession {
public:
    // `log` gets the messages of the document and its link, on the job's thread.
    explicit LineSession(std::function<void(const std::string& line)> log);
    ~LineSession();
    LineSession(const LineSession&) = delete;
    LineSession& operator=(const LineSession&) = delete;

    CPlimoDoc& document() { return document_; }

    // Takes over the line of `person`'s document, which lets go of its port (its next
    // task opens it again); this session reads the same descriptions. The line
    // settings of `person`'s program settings, for the session to walk.
    LineSettings takeLineOf(CPlimoDoc& person);

private:
    class Messages : public SilentUserInterface {
    public:
        explicit Messages(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
        MessageAnswer message(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;

    private:
        std::function<void(const std::string&)> log_;
    };
    class Unattended : public DocumentFrontEnd {
    public:
        std::optional<TaskOutcome> RunWaitDialog(OperationCode, Device& device) override { return device.WaitTask(); }
    };

    Messages messages_;
    Unattended frontEnd_;
    CPlimoDoc document_;
};

}  // namespace vantor
