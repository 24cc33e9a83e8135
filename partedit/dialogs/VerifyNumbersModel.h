#pragma once

#include "part/TextEtchData.h"
#include "platform/CString.h"

#include <optional>
#include <vector>

class CPart;
class CPartFeature;

namespace tarnex::partedit {

// The part-number counters of a nest's parts, listed for the user to check before the program
// is written. Edits are kept beside the rows; only OK puts them into the paths and saves the
// parts they changed, so a cancelled program changes no part file.
class CVerifyNumbersModel {
public:
    static constexpr int kDialogId = 444;
    static constexpr int kColumns = 9;

    struct CRow {
        CPart* Part = nullptr;
        CPartFeature* Path = nullptr;
        std::optional<CTextEtchData> Edited;
    };

    // One row per counter path of the parts, the last path found first.
    explicit CVerifyNumbersModel(const std::vector<CPart*>& parts);

    const std::vector<CRow>& Rows() const { return rows_; }
    // The counter a row shows: its edit, else its path's.
    const CTextEtchData& Counter(size_t row) const;
    // The texts of columns 1 to 8: the part's file name, digits, start, end, current value,
    // increment, repeats, current repeat.
    std::vector<CString> RowTexts(size_t row) const;
    // The part's full path, the tool tip of its name.
    CString PartPath(size_t row) const;
    static const std::vector<CString>& Headers();

    void Edit(size_t row, const CTextEtchData& counter);

    // The edited counters go into their paths, every listed path shows its current number, and
    // each part with an edit is saved: kStatusSuccess, or the status of the first save that failed (with the
    // part's path in `failedPath`), when the later parts are left unsaved.
    int Apply(CString& failedPath);

private:
    std::vector<CRow> rows_;
};

} // namespace tarnex::partedit
