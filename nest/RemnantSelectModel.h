#pragma once

#include "nest/Sheet.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>

namespace tarnex::nest {

struct CNestServices;

// The rules of the remnant picker: the sheet file pointed at is read for the preview while the
// preview is on, its size shown in the display units, and on OK the preview flag ("Sheet Preview
// Flag") and the chosen file's folder ("Sheet File Path") are kept.
class CRemnantSelectModel {
public:
    CRemnantSelectModel(const CNestServices& services, bool metric);

    bool PreviewOn() const { return previewOn_; }
    // The check box; switched on, the file pointed at is read at once.
    void SetPreviewOn(bool on, const CString& current);
    // The dialog points at another file: read while the preview is on, else nothing is read.
    void OnFileNameChange(const CString& path);

    // The file pointed at was read as a sheet.
    bool Loaded() const { return loaded_; }
    const CSheet& Sheet() const { return *sheet_; }
    // "%3.3f in. x %3.3f in." or "%4.2f mm. x %4.2f mm."; empty when nothing is shown.
    CString SizeText() const;

    // Where the dialog starts.
    CString StartFolder() const;
    // After OK with the chosen file.
    void Finish(const CString& chosen);

    // The foreground (1) and background (2) colours of "Part Preview".
    uint32_t PreviewColour(int selector) const;

private:
    const CNestServices& services_;
    bool metric_;
    bool previewOn_ = false;
    bool loaded_ = false;
    std::unique_ptr<CSheet> sheet_;
};

} // namespace tarnex::nest
