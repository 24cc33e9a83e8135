/*
 * Turns the text of a job file into a syntax tree and then into four records, and serves them to
 * the engine through free functions that share one reader. A read goes from nipReadFile to
 * NipReader::parse, which stops at the first group it cannot use and notes the reason in fault_.
 * nipReportReadFailure turns that note into messages, so it has to run before another parse
 * overwrites it. The nipGet functions hand out pointers to records the reader still owns.
 */
#include "engine/io/nip/nipReader.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/base/nestTextFormat.h"
#include "engine/io/nip/nipFields.h"
#include "engine/io/nip/nipWriter.h"

namespace zorafit {

// The return value does not tell success: the sheet list's step returns 0 even when it went well,
// so nipReadFile asks complete() instead. When a group is missing, the records read before it stay
// in place and the null ones keep complete() false.
int NipReader::parse(std::string_view text)
{
    clear();
    fault_ = nipReadFault::none;
    // The bad number is kept outside the reader, so one left by an earlier read would otherwise
    // fail this one.
    nipClearBadNumber();
    syntax_ = root_.parse(text);
    if (!syntax_.ok()) {
        fault_ = nipReadFault::syntax;
        root_.clearChildren();
        return 0;
    }
    // One forward pass over the root's children: each search goes on after the group found before.
    Node* settings = root_.findChild("SETTINGS");
    if (!settings) {
        fault_ = nipReadFault::noSettings;
        return 0;
    }
    settings_ = std::make_unique<NipSettingsSection>();
    if (settings_->parse(*settings) == 0) {
        // An empty group counts as a missing one; dropping its record keeps complete() false.
        settings_.reset();
        fault_ = nipReadFault::noSettings;
        return 0;
    }
    Node* parameters = root_.findChild("PARAMETERS");
    if (!parameters) {
        fault_ = nipReadFault::noParameters;
        return 0;
    }
    parameters_ = std::make_unique<NipParametersSection>();
    if (parameters_->parse(*parameters) == 0) {
        parameters_.reset();
        fault_ = nipReadFault::noParameters;
        return 0;
    }
    Node* partList = root_.findChild("PARTLIST");
    if (!partList) {
        fault_ = nipReadFault::noPartList;
        return 0;
    }
    partList_ = std::make_unique<NipPartListSection>();
    if (partList_->parse(*partList) == 0) {
        partList_.reset();
        fault_ = nipReadFault::noPartList;
        return 0;
    }
    Node* sheetList = root_.findChild("SHEETLIST");
    if (!sheetList) {
        fault_ = nipReadFault::noSheetList;
        return 0;
    }
    sheetList_ = std::make_unique<NipSheetListSection>();
    const int last = sheetList_->parse(*sheetList);
    // Tested only after all four groups, so a missing group is reported ahead of a bad number.
    // clear() drops the records, which makes complete() false.
    if (!nipFirstBadNumber().key.empty()) {
        clear();
        fault_ = nipReadFault::badNumber;
        return 0;
    }
    return last;
}

// Leaves fault_ and syntax_ alone, so the reason for a failure outlives the records. Pointers
// obtained through the nipGet functions dangle afterwards.
void NipReader::clear()
{
    settings_.reset();
    parameters_.reset();
    partList_.reset();
    sheetList_.reset();
    root_.clearChildren();
}

int NipReader::writeBack(const std::string& path) const
{
    NipWriter writer;
    if (!writer.open(path)) return 0;
    writer.writeSettings(settings_.get());
    writer.writeParameters(parameters_.get());
    writer.writePartList(partList_.get());
    writer.writeSheetList(sheetList_.get());
    return writer.close() ? 1 : 0;
}

NipReader& nipReader()
{
    static NipReader reader;
    return reader;
}

int nipReadFile(const std::string& path)
{
    // Binary mode keeps the carriage returns; Section::parse drops those that stand before a line
    // feed.
    std::ifstream in(path, std::ios::binary);
    NipReader& reader = nipReader();
    if (!in) {
        reader.clear();
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file arrives here as empty text and ends as noSettings.
    reader.parse(text.str());
    return reader.complete() ? 1 : 0;
}

int nipRelease()
{
    nipReader().clear();
    return 0;
}

// Success is 0 here but 1 in nipReadFile.
int nipWriteFile(const std::string& path) { return nipReader().writeBack(path) ? 0 : -1; }

int nipGetSettings(NipSettingsSection*& record)
{
    record = nipReader().settings();
    return 0;
}

int nipGetParameters(NipParametersSection*& record)
{
    record = nipReader().parameters();
    return 0;
}

int nipGetPartList(NipPartListSection*& record)
{
    record = nipReader().partList();
    return 0;
}

int nipGetSheetList(NipSheetListSection*& record)
{
    record = nipReader().sheetList();
    return 0;
}

void nipReportReadFailure(const std::string& path, const NipReader& reader, nestErrorCB report)
{
    if (!report) return;
    const int fatal = nestCallbackValue(nestSeverity::fatal);
    const int shown = nestCallbackValue(nestOutput::shown);
    const std::array<nestArg, 1> fileArg{nestArg(path)};
    const std::string readText = nestFormatText("File : %s. Error reading NIP file.", fileArg, 1023);
    report(nestMsgInputFileOpen, fatal, shown, readText.c_str());
    int group = 0;
    switch (reader.fault()) {
    case nipReadFault::noSettings:
        group = nestMsgNipNoSettings;
        break;
    case nipReadFault::noParameters:
        group = nestMsgNipNoParameters;
        break;
    case nipReadFault::noPartList:
        group = nestMsgNipNoPartList;
        break;
    case nipReadFault::noSheetList:
        group = nestMsgNipNoSheetList;
        break;
    case nipReadFault::badNumber: {
        // The key and value come from the shared bad number, which the next parse clears.
        const std::array<nestArg, 3> args{nestArg(path), nestArg(nipFirstBadNumber().key),
                                          nestArg(nipFirstBadNumber().value)};
        report(nestMsgInputFileOpen, fatal, shown,
               nestFormatText("File : %s. %s = %s is not a number the field holds.", args, 1023).c_str());
        return;
    }
    case nipReadFault::syntax: {
        const char* why = reader.syntax().fault == nipSyntaxFault::chunkTooLong
                              ? "File : %s, Line : %d. A text between parentheses is longer than 1023 characters."
                              : "File : %s, Line : %d. Groups are nested too deep.";
        const std::array<nestArg, 2> args{nestArg(path), nestArg(reader.syntax().line)};
        report(nestMsgInputFileOpen, fatal, shown, nestFormatText(why, args, 1023).c_str());
        return;
    }
    // Without a noted fault, the general message sent above is the only one.
    default:
        return;
    }
    // A missing group has no line of its own, so the message gets the line count at the end of the
    // text.
    const std::array<nestArg, 2> args{nestArg(path), nestArg(reader.syntax().lastLine)};
    report(group, fatal, shown, nestFormatMessage(group, args).c_str());
}

} // namespace zorafit
