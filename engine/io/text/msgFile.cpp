/*
 * Turns a keyword text file into calls that replace catalogue texts. The work is layered:
 * msgReadFile sets up the reader, msgReadTexts walks the groups and hands each text to a callback,
 * and msgReadText supplies the callback that installs them. The chosen language lives in one
 * static string, so a choice made by one file stays in force for the next.
 */
#include "engine/io/text/msgFile.h"

#include <array>

#include "engine/api/zorafit.h"
#include "engine/base/nestError.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/kwReader.h"

namespace zorafit {

namespace {

// Codes are 1-based positions in messageKeywords(), so both lists must change together: ENGLISH is
// entry 5 and OTHER entry 17, and readMessage looks a language up at code - 1.
enum msgKeyword {
    msgKwLanguage = 1,
    msgKwMessage = 2,
    msgKwIdentifier = 3,
    msgKwType = 4,
    msgKwFirstLanguage = 5,
    msgKwLastLanguage = 17,
};

const std::vector<std::string>& messageKeywords()
{
    static const std::vector<std::string> table = {
        "LANGUAGE", "MESSAGE", "IDENTIFIER", "TYPE",      "ENGLISH",    "FRENCH",  "GERMAN", "ITALIAN", "SPANISH",
        "DANISH",   "DUTCH",   "FINNISH",    "NORWEGIAN", "PORTUGUESE", "SWEDISH", "HINDI",  "OTHER"};
    return table;
}

using textSink = std::function<void(int, int, const std::string&, const std::string&)>;

// One MESSAGE group: IDENTIFIER and TYPE have to come before the texts they apply to.
void readMessage(kwReader& reader, const textSink& each)
{
    const std::vector<std::string>& table = messageKeywords();
    int identifier = 0;
    int type = 0;
    int code = 0;
    std::string text;
    while (reader.nextKeyword(code) == kwKeyword) {
        if (code == msgKwIdentifier) {
            // A value that can't be read ends the group only when the reader has failed; otherwise
            // the loop goes on to the next keyword.
            if (!reader.readInt(identifier) && reader.failed()) return;
        } else if (code == msgKwType) {
            if (!reader.readInt(type) && reader.failed()) return;
        } else if (code >= msgKwFirstLanguage && code <= msgKwLastLanguage) {
            if (!reader.readValue(text)) return;
            each(identifier, type, table[static_cast<std::size_t>(code - 1)], text);
        } else {
            reader.reportError(nestMsgKeywordUnknown);
            return;
        }
    }
}

} // namespace

std::string& msgLanguage()
{
    static std::string language;
    return language;
}

void msgReadTexts(kwReader& reader, const textSink& each)
{
    reader.setKeywords(messageKeywords());
    if (reader.readLine() < 0) return;
    int code = 0;
    std::string text;
    // readMessage returns nothing, so its failure reaches this loop through reader.failed().
    while (!reader.failed() && reader.nextKeyword(code) == kwKeyword) {
        if (code == msgKwLanguage) {
            if (!reader.readValue(text)) break;
            // Only an empty choice is filled, so a language set by the caller or by an earlier
            // LANGUAGE group wins.
            if (msgLanguage().empty()) msgLanguage() = text;
        } else if (code == msgKwMessage) {
            readMessage(reader, each);
        } else {
            reader.reportError(nestMsgKeywordUnknown);
        }
    }
}

int msgReadText(kwReader& reader)
{
    // The selected language's texts replace the catalogue's; a message numbered -1 is skipped.
    msgReadTexts(reader, [](int identifier, int type, const std::string& language, const std::string& text) {
        // The language is compared as each text arrives: texts that stand before the LANGUAGE
        // group match nothing while no language is chosen.
        if (language == msgLanguage() && identifier != -1) NSetMessageText(identifier, type, text.c_str());
    });
    return 0;
}

int msgReadFile(const std::string& path, nestErrorCB report)
{
    // Replaced before use, because the reader and the direct call below both take this callback.
    if (!report) report = nestDefaultErrorHandler;
    kwReader reader;
    reader.setReport(report);
    if (!reader.open(path)) {
        // The message file's own wording of 201: the catalogue keeps its texts.
        const std::string text = ioFormat("File : %s. Can not open the message file.", {std::string_view(path)});
        report(nestMsgInputFileOpen, nestCallbackValue(nestSeverity::error), nestCallbackValue(nestOutput::shown),
               text.c_str());
        return 0;
    }
    return msgReadText(reader);
}

} // namespace zorafit
