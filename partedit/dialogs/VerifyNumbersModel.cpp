/*
 * Gathers the text counters of a list of parts into rows, and later writes the edited ones back
 * into their paths and files. The constructor fills the rows, Counter picks the record a row
 * stands for, and RowTexts formats that record for display. Edit stores only a pending copy, which
 * Apply hands to the path. Rows keep plain pointers, so the parts and their features must outlive
 * the model.
 */
#include "partedit/dialogs/VerifyNumbersModel.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"

#include <algorithm>

namespace tarnex::partedit {

CVerifyNumbersModel::CVerifyNumbersModel(const std::vector<CPart*>& parts)
{
    // Inserting at the front reverses the order: paths A and B of one part and C of the next give
    // the rows C, B, A.
    for (CPart* part : parts)
        for (CPartFeature* f : part->Features)
            if (f->HasTextCounter())
                rows_.insert(rows_.begin(), CRow{part, f, std::nullopt});
}

const CTextEtchData& CVerifyNumbersModel::Counter(size_t row) const
{
    // A row past the end throws std::out_of_range from at().
    const CRow& r = rows_.at(row);
    return r.Edited ? *r.Edited : *r.Path->EtchText;
}

const std::vector<CString>& CVerifyNumbersModel::Headers()
{
    static const std::vector<CString> headers = {u"Part",    u"Number of digits", u"Start at",
                                                 u"End at",  u"Current value",    u"Increment",
                                                 u"Repeats", u"Current repeat",   u"Edit"};
    return headers;
}

CString CVerifyNumbersModel::PartPath(size_t row) const { return rows_.at(row).Part->FileName; }

std::vector<CString> CVerifyNumbersModel::RowTexts(size_t row) const
{
    const CTextEtchData& c = Counter(row);
    auto number = [](int value) { return CString::Formatted(u"%i", value); };
    // Eight texts stand against nine headers, as the last column, "Edit", has none.
    return {FileNamePart(NormalizeSeparators(PartPath(row))),
            number(c.NumDigits),
            number(c.Start),
            number(c.End),
            number(c.CurValue),
            number(c.Increment),
            number(c.Repeat),
            number(c.CurRepeat)};
}

void CVerifyNumbersModel::Edit(size_t row, const CTextEtchData& counter) { rows_.at(row).Edited = counter; }

int CVerifyNumbersModel::Apply(CString& failedPath)
{
    std::vector<CPart*> edited;
    for (CRow& r : rows_) {
        const auto& services = r.Part->Services();
        if (r.Edited) {
            r.Path->MakeTextFeature(services, *r.Edited, r.Path->GetProcessIndex());
            r.Edited.reset();
            // A part with several edited counters is listed once, so it is saved once.
            if (std::find(edited.begin(), edited.end(), r.Part) == edited.end())
                edited.push_back(r.Part);
        }
        // Rows without an edit are formatted and rebuilt too.
        r.Path->EtchText->FormatCounter();
        r.Path->BuildTextStrokes(services);
    }
    // Saving waits until every row is done, so one save holds all the edits of its part.
    for (CPart* part : edited) {
        const int status = part->Save(part->FileName);
        if (status != kStatusSuccess) {
            failedPath = part->FileName;
            return status;
        }
    }
    return kStatusSuccess;
}

} // namespace tarnex::partedit
