#pragma once

#include "part/Part.h"
#include "platform/GraphDoc.h"

#include <functional>

namespace tarnex::partedit {

// The part window's template: its document string and file type.
inline constexpr int kPartTemplateId = 106;

// The document of one open part file: the part, read and written by the part file's reader and
// writer, and the drawing box kept equal to the part's bounds.
class CPartDocument : public tarnex::CGraphDoc {
public:
    explicit CPartDocument(const tarnex::part::CPartServices& services);

    CPart& Part() { return part_; }
    const CPart& Part() const { return part_; }

    // Reads the part: kStatusSuccess, else the reader's message id (171 the file cannot be opened, 210 a
    // read error) with the document as good as new.
    int Load(const CString& path) override;
    // Asks the window to put its pane's values into the part first (false: a value failed its
    // check, which was said, and nothing is written); then writes the part, 750 on failure.
    int Save(const CString& path) override;
    std::function<bool()> BeforeSave;
    // After a save that worked.
    std::function<void()> AfterSave;

    // The drawing box from the part's bounds; run after every edit that moves, turns or
    // mirrors the part.
    void UpdateExtents();
    // The larger of the box's width and height.
    double LargerSide = 0;

    // A part edit: the document becomes modified and its windows repaint.
    void MarkModified() { Change(kChangeContents); }

private:
    CPart part_;
};

// The id a refused pane value gives Save: the message was shown already.
inline constexpr int kStatusPaneRefused = -1;

} // namespace tarnex::partedit
