// CPlimoDoc: opening and saving configuration files of both forms, and the model check
// before an open.

#include <chrono>
#include <filesystem>

#include "description/catalogue.h"
#include "document/configuration_document.h"
#include "document/configuration_file.h"
#include "document/configuration_text.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor {

namespace {

// When the file was last written, as a text form's header tells it; empty when unknown.
std::string fileTime(const std::string& path) {
    // last_write_time is asked with an error_code, so a missing or unreadable file gives an empty
    // time instead of throwing.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return {};
    // The file clock's time point is turned into a system clock time point before
    // ConfigurationTimeText formats it.
    return ConfigurationTimeText(std::chrono::file_clock::to_sys(written));
}

}  // namespace

bool CPlimoDoc::ConfirmFileModel(const std::string& path) {
    std::string bytes, reason;
    if (!ReadConfigurationFile(path, bytes, reason)) return true;  // the open tells what is wrong
    const std::optional<int> model = PeekConfigurationModel(bytes);
    const int current = session_.model();
    // The person is asked only on a real mismatch. No question comes when the file's model cannot
    // be peeked, when it equals the session's model, or when the session has no model yet.
    if (!model || *model == current || current == kNoModel) return true;
    const std::string question =
        FormatTextArgs(Text("IDS_STRING165"), modelDisplayName(*model).c_str(), modelDisplayName(current).c_str());
    // Only an explicit Yes lets the open go on; any other answer returns false.
    return ui_.message(question, "", MessageIcon::Warning, MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool CPlimoDoc::OnOpenDocument(const std::string& path) {
    std::string bytes, reason;
    if (!ReadConfigurationFile(path, bytes, reason)) {
        ui_.message(Text("IDS_STRING185") + "\n" + path + ": " + reason, "", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    std::vector<TextProblem> problems;
    // The load fills this document directly. Its result is kept in lastLoad_ and mapped to a
    // report that says whether the document opened, whether values were only partly read, and
    // which warning to show.
    lastLoad_ = LoadConfiguration(bytes, *this, &problems);
    const ConfigurationLoadReport report = ReportOfLoad(lastLoad_);
    // A refused text form gets the path formatted into its warning, followed by the problems the
    // load collected. Other results show the report's text alone, and nothing when its key is
    // empty.
    if (lastLoad_ == ConfigurationLoad::TextRefused)
        ui_.message(FormatText(Text(report.textKey), path) + "\n" + DescribeTextProblems(problems),
                    Text(report.captionKey), MessageIcon::Warning, MessageButtons::Ok);
    else if (!report.textKey.empty())
        ui_.message(Text(report.textKey), Text(report.captionKey), MessageIcon::Warning, MessageButtons::Ok);
    // The warning above is shown even when the open then fails, so the person sees why.
    if (!report.opened) return false;
    // A text form takes its values' time from its own header and marks that only parameters with
    // values count. A binary form takes the file's modification time, or empty.
    if (FormOfConfiguration(bytes) == ConfigurationForm::Text) {
        link_.onlyParametersWithValues = true;
        valuesTime_ = PeekConfigurationText(bytes)->readAt;
    } else {
        valuesTime_ = fileTime(path);
    }
    const CommandLineSettings& commandLine = setup_.commandLine;
    // Partly read values are dropped by rebuilding the tree only in a command-line run with the
    // silent flag; other opens keep them.
    if (report.partlyRead && (commandLine.options & kOptCommandLineMode) && (commandLine.mode & kModeSilent))
        RebuildTree(std::nullopt);  // no partly read values in a silent job
    pathName_ = path;
    setModified(false);
    return true;
}

bool CPlimoDoc::OnSaveDocument(const std::string& path, std::string& reason, std::optional<ConfigurationForm> form) {
    // The form is chosen in this order: the explicit argument, then what FormForPath finds for the
    // path, then the form the document holds now.
    const ConfigurationForm chosen = form.value_or(
        FormForPath(path).value_or(holdsTextForm() ? ConfigurationForm::Text : ConfigurationForm::Binary));
    // The model, the root branch and the values' time from the last open all go into the save. A
    // failed save leaves the path and the modified state untouched.
    if (!SaveConfigurationFile(path, chosen, session_.model(), rootBranch(), reason, valuesTime_)) return false;
    link_.onlyParametersWithValues = chosen == ConfigurationForm::Text;  // the document is now that file
    pathName_ = path;
    setModified(false);
    return true;
}

}  // namespace vantor
