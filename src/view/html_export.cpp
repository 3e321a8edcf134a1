/*
 * Builds an HTML page that lists every parameter of a description tree, block by block, and saves
 * it for a browser. BranchBlocks first gathers how each parameter name is indexed across the whole
 * tree. It then walks the sub-branches depth first, writing a title and header row per branch and
 * one numbered row per parameter. ParameterListHtml wraps those rows in the page head and the type
 * legend, WriteParameterList creates the folder and writes the file, and ExportParameterList also
 * opens it.
 */
#include "view/html_export.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "description/catalogue.h"
#include "description/desc_branch.h"
#include "document/configuration_document.h"
#include "params/type_names.h"
#include "platform/file_access.h"
#include "platform/string_utils.h"
#include "protocol/name_hash.h"
#include "text/format.h"
#include "text/texts.h"

namespace vantor::gui {
namespace {

// Measured in bytes: size() is its UTF-8 length, not one character.
constexpr std::string_view kNumberSign = "№";

// Every text from the tree goes through here: a name, title or description with
// markup characters in it must read as text, not break the page.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The repeated instances of a branch ("Channel №3 settings", "Channel № 3 settings")
// share one title ("Channel №... settings"), so that they are listed once: the number
// after the sign is dropped up to the next blank.
std::string sharedTitle(const std::string& title) {
    // Traced for "Channel № 3 settings": the number is found past the sign's bytes and the blank,
    // blank is the space after "3", and the result is "Channel №... settings". For "Channel №12"
    // nothing follows the number, so the result ends in "№...".
    const auto sign = title.find(kNumberSign);
    if (sign == std::string::npos) return title;
    const auto number = title.find_first_not_of(' ', sign + kNumberSign.size());
    const auto blank = number == std::string::npos ? number : title.find(' ', number);
    return title.substr(0, sign) + "№..." + (blank == std::string::npos ? std::string() : title.substr(blank));
}

std::string upperCased(std::string text) {
    // The char goes through unsigned char because toupper takes only values in that range or EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// How a name is indexed across the whole tree: the largest data index and the step
// between the first two different ones (1 for the indices 0, 1, 2, ...).
struct IndexUse {
    int largest = 0;
    int step = 0;
};
using IndexUses = std::map<std::string, IndexUse>;  // by upper-cased name

void collectIndexUse(const DescBranch& branch, IndexUses& uses) {
    for (const auto& parameter : branch.parameters()) {
        // Names are keyed upper-cased, so "Gain" and "GAIN" share one entry.
        IndexUse& use = uses[upperCased(parameter->name)];
        // The step is fixed by the first index that is not 0. For the indices 0, 4, 8, the 0
        // leaves the step at 0 (unset), the 4 sets it to 4, and largest ends at 8, which reads
        // "0,4..8".
        if (use.step == 0) use.step = parameter->dataIndex - use.largest;
        use.largest = std::max(use.largest, parameter->dataIndex);
    }
    for (const auto& sub : branch.subBranches()) collectIndexUse(*sub, uses);
}

std::string indexText(const IndexUse& use) {
    // A name never indexed above 0 gets the fixed text instead of a range.
    if (use.largest == 0) return Text("IDS_STRING709");
    return FormatTextArgs("0,%i..%i", use.step, use.largest);
}

// The value types that are not lists of choices, spelt as the legend names them.
// Descriptions may write "_" as a blank and any letter case.
std::string plainTypeName(const std::string& firstPiece) {
    static const char* const kPlainTypes[] = {"STORED_DOT", "DEC_dot", "CLK_frm", "string", "ASCII", "name",
                                              "int",        "int16",   "sint",    "sint16", "float", "void"};
    std::string spelt = firstPiece;
    // Blanks become underscores before the match, which ignores case, so "dec dot" matches and
    // comes back spelt "DEC_dot".
    std::replace(spelt.begin(), spelt.end(), ' ', '_');
    for (const char* name : kPlainTypes)
        if (equalsIgnoringCase(spelt, name)) return name;
    return {};
}

// A plain type by its name; an enumeration as a list numbered from 0, as its values.
std::string typeCell(const std::string& type) {
    const std::vector<std::string> pieces = typeElements(type);
    // With no pieces the first piece is empty, matches no plain type, and the cell becomes an
    // empty list.
    std::string plain = plainTypeName(pieces.empty() ? std::string() : pieces.front());
    if (!plain.empty()) return plain;
    // With start=0 each item's number is the value that stands for it.
    std::string cell = "\n\t<ol start=0>\n";
    for (std::string piece : pieces) {
        std::replace(piece.begin(), piece.end(), '_', ' ');
        cell += "\t\t<li> " + escaped(piece) + "\n";
    }
    return cell + "\t</ol>";
}

std::string rangeText(const Parameter& parameter) {
    // A low limit that is not below the high one means there is no range to show.
    if (parameter.lowLimit >= parameter.highLimit) return Text("IDS_STRING899");
    return FormatTextArgs(Text("IDS_STRING900"), parameter.lowLimit, parameter.highLimit);
}

std::string attributeText(int state) {
    // 1 and 0 have fixed texts; any other value is shown through a text that holds the number.
    switch (state) {
    case 1: return Text("IDS_STRING901");
    case 0: return Text("IDS_STRING903");
    default: return FormatText(Text("IDS_STRING902"), state);
    }
}

std::string head(const std::string& modelName) {
    return "<html>\n<head>\n<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\n\t<title>" +
           escaped(FormatText(Text("IDS_STRING700"), modelName)) + "</title>\n</head>\n\n<body>\n<h4>" +
           escaped(Text("IDS_STRING701")) + "</h4>\n<table border=1 width=\"100%\" style=\"font-size=12px\">\n";
}

std::string headerRow() {
    std::string row = "<tr>\n<td><strong><b>No.</b></strong></td>\n";
    // With the leading "No." column these make eight columns, the width the branch title row spans
    // with colspan=8.
    for (const char* key : {"IDS_STRING702", "IDS_STRING703", "IDS_STRING704", "IDS_STRING705", "IDS_STRING706",
                            "IDS_STRING707", "IDS_STRING708"})
        row += "<td><strong><b>" + escaped(Text(key)) + "</b></strong></td>\n";
    return row + "</tr>\n";
}

// The data types named in the type cells, with what they hold.
std::string legend() {
    const auto row = [](const char* number, const std::string& name, const std::string& description) {
        return "<TR><TD width=\"42\"><P align=\"center\">" + std::string(number) +
               "</P></TD><TD width=\"120\"><P align=\"center\">" + name + "</P></TD><TD>" + description + "</TD></TR>";
    };
    return "<P><STRONG><U>" + Text("IDS_STRING959") + "</P><STRONG></U><P><STRONG><U>" + Text("IDS_STRING960") +
           "</U></STRONG></P><P><TABLE cellSpacing=\"0\" cellPadding=\"1\" width=\"100%\" border=\"1\"><TR><TD "
           "width=\"42\"><P align=\"center\"><STRONG>" +
           Text("IDS_STRING961") + "</STRONG></P></TD><TD width=\"120\"><P><STRONG>" + Text("IDS_STRING962") +
           "</STRONG></P></TD><TD><P align=\"center\"><STRONG>" + Text("IDS_STRING963") + "</STRONG></P></TD></TR>" +
           row("1", "float", "<P>" + Text("IDS_STRING964") + "</P>") +
           row("2", "int", "<P>" + Text("IDS_STRING965") + "</P>") + row("3", "ASCII", Text("IDS_STRING966")) +
           row("4", "CLK_frm", Text("IDS_STRING967")) + row("5", "string", Text("IDS_STRING968")) +
           row("6", "STORED_DOT", " " + Text("IDS_STRING969")) +
           row("7", Text("IDS_STRING970"), Text("IDS_STRING971")) + "</TABLE></P>";
}

// The table rows of the branch blocks, numbering the parameter rows across the page.
class BranchBlocks {
public:
    // Index use is gathered over the whole tree before any row is written, so each row shows its
    // name's use in every branch.
    explicit BranchBlocks(const DescBranch& root) { collectIndexUse(root, indexUses_); }

    // The blocks of the sub-branches of `parent`, a repeated instance once.
    void writeSubBranches(const DescBranch& parent, const std::string& path) {
        std::string previousTitle;
        for (const auto& sub : parent.subBranches()) {
            const std::string title = sharedTitle(sub->name());
            // A title is skipped only when it equals the one just before it, so repeated instances
            // merge only when they are neighbours, and the first of them is written.
            if (title == previousTitle) continue;
            previousTitle = title;
            writeBranch(*sub, path + title);
        }
    }

    const std::string& rows() const { return rows_; }

private:
    void writeBranch(const DescBranch& branch, const std::string& titlePath) {
        if (!branch.parameters().empty()) {
            // A branch with a single parameter gets no title or header row. A branch without
            // parameters writes none either, but its sub-branches are still walked.
            if (!branch.IsSingleParameterBranch())
                rows_ +=
                    "<tr><td colspan=8 bgColor=\"#ffffaa\"><b>" + escaped(titlePath) + "</b></td></tr>\n" + headerRow();
            for (const auto& parameter : branch.parameters()) writeParameter(*parameter);
        }
        // Titles are joined with a backslash, e.g. "Inputs\Channel №... settings".
        writeSubBranches(branch, titlePath + "\\");
    }

    void writeParameter(const Parameter& parameter) {
        std::string description = parameter.description;
        // The written instance stands for all merged ones, so its "№1" is shown as "№...".
        replaceAll(description, "№1", "№...");
        const auto cell = [](const std::string& text) { return "\t<td>" + text + "\t</td>\n"; };
        // Row numbers run across the whole page from 1; the hash shows as at least four upper-case
        // hex digits, e.g. 0x2A as "002A".
        rows_ += "<tr>\n" + cell(std::to_string(++rowNumber_)) + cell(escaped(parameter.name)) +
                 cell(FormatTextArgs("%04X", static_cast<unsigned>(hash_name(parameter.name)))) +
                 cell(escaped(description)) + cell(typeCell(parameter.type)) +
                 cell(indexText(indexUses_[upperCased(parameter.name)])) + cell(rangeText(parameter)) +
                 cell(attributeText(parameter.editable)) + "</tr>\n";
    }

    IndexUses indexUses_;
    int rowNumber_ = 0;
    std::string rows_;
};

}  // namespace

std::string ParameterListHtml(const DescBranch* root, const std::string& modelName) {
    std::string page = head(modelName);
    // With no tree the page still has its head, an empty table and the legend.
    if (root) {
        BranchBlocks blocks(*root);
        blocks.writeSubBranches(*root, "");
        page += blocks.rows();
    }
    return page + "</table>\n\n<br>\n" + legend() + "</TABLE>\n</body>\n</html>";
}

std::string ParameterListHtml(const CPlimoDoc& document) {
    return ParameterListHtml(document.rootBranch(), modelDisplayName(document.session().model()));
}

std::string ParameterListPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return (folder + QStringLiteral("/parlist.html")).toStdString();
}

bool WriteParameterList(const CPlimoDoc& document, const std::string& path, UserInterface& ui) {
    ui.waitCursor(true);
    std::string reason;
    std::error_code error;
    // A fresh account may have no documents folder yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // When the folder cannot be made, its error message becomes the reason and nothing is written.
    const bool written =
        error ? (reason = error.message(), false) : saveFileAtomically(path, ParameterListHtml(document), reason);
    // The wait cursor is restored before any message box, so it is not left busy while the box is
    // up.
    ui.waitCursor(false);
    if (!written)
        ui.message(FormatTextArgs(Text("IDS_EXPORT_NOT_WRITTEN"), path.c_str(), reason.c_str()),
                   Text("AFX_IDS_APP_TITLE"), MessageIcon::Error, MessageButtons::Ok);
    return written;
}

std::string ExportParameterList(CPlimoDoc& document, UserInterface& ui) {
    std::string path = ParameterListPath();
    if (!WriteParameterList(document, path, ui)) return {};
    // A page that was written but could not be opened only brings a warning, and its path is still
    // returned; an empty return means nothing was written.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        ui.message(FormatText(Text("IDS_EXPORT_NOT_OPENED"), path), Text("AFX_IDS_APP_TITLE"), MessageIcon::Warning,
                   MessageButtons::Ok);
    return path;
}

}  // namespace vantor::gui
