/*
 * Builds the table as one text from string-table pieces: a start, one formatted row per trial, and
 * an end. The row piece is itself the format, so its placeholders must agree in order and type
 * with the arguments given to it, and a change to either needs the other changed too.
 */
#include "nest/BestSheetTable.h"

#include "platform/StringTable.h"

namespace tarnex::nest {

namespace {

constexpr int kTableStart = 410;
constexpr int kTableRow = 411;
constexpr int kTableEnd = 412;
constexpr int kYes = 175;
constexpr int kNo = 176;

CString Text(int id)
{
    const std::string_view text = StringTableText(id);
    return CString::FromUtf8(text);
}

CString Escaped(const CString& text)
{
    std::u16string out;
    for (char16_t c : text.Str()) {
        switch (c) {
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'&':
            out += u"&amp;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return CString(out);
}

} // namespace

CString BestSheetTable(const CTypedPtrList<CNestedSheetInfo>& trials, int chosen)
{
    CString table = Text(kTableStart);
    const CString row = Text(kTableRow);
    int index = 0;
    for (const CNestedSheetInfo* trial : trials) {
        const CString colour(index == chosen ? u"#99ff99" : u"#ffffff");
        table +=
            CString::Formatted(row, colour, Escaped(trial->Sheet), trial->Required, trial->AvgUtil, trial->BestUtil,
                               trial->WorstUtil, Text(trial->Complete ? kYes : kNo), trial->Surplus);
        // Counts every trial, so `chosen` is matched as a 0-based list place; 2 marks the third
        // row.
        ++index;
    }
    return table + Text(kTableEnd);
}

} // namespace tarnex::nest
