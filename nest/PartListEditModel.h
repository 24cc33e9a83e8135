#pragma once

#include "nest/Group.h"
#include "nest/NestServices.h"
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CConfigData;
class CLaserReg;
class CPart;

namespace tarnex::draw {
class CDrawSurface;
struct CPreviewFit;
} // namespace tarnex::draw

namespace tarnex::nest {

// The texts beside a part or group preview: its size, its material (or count), one extra line
// and five note lines.
struct CPreviewTexts {
    static constexpr int kNoteCount = 5;
    CString Size;
    CString Material;
    CString Extra;
    std::array<CString, kNoteCount> Notes;
};

// "%3.3f in. x %3.3f in.", or the millimetres of both as "%4.2f mm. x %4.2f mm.".
CString PreviewSizeText(double width, double height, bool inches);
// A part's material, its first five setup lines after their captions (a line shows when it holds
// text, or when blank notes are printed and its caption is not empty) and "Preprocessed Features"
// when it has some; the size is left to the caller.
void FillPartPreviewTexts(const CPart& part, const CLaserReg& settings, CPreviewTexts& texts);
// The folder part of a path up to and including its last separator ('/' or '\'), "" when it has none.
CString FolderWithSeparator(const CString& path);

// The rules of the add-parts dialog of the nest part lists and the group editor: which file is
// previewed, what the preview shows, which material a chosen file brings, and what is remembered.
class CPartListEditModel {
public:
    enum class FileType { parts = 0, groups = 1 };

    // `services` gives the configuration, the settings and the part services.
    explicit CPartListEditModel(const CNestServices& services);
    ~CPartListEditModel();
    CPartListEditModel(const CPartListEditModel&) = delete;
    CPartListEditModel& operator=(const CPartListEditModel&) = delete;

    // What the dialog starts with.
    struct CStart {
        CString Folder;   // the initial path's folder, else the settings' part folder
        CString FileName; // the initial path
        int FilterIndex = 1;
        bool SkipFirstChange = false;
    };
    // Sets the file type, the material mode and the preview flag (from "Part Preview Flag"; forced
    // on in material mode) for a run that starts at `initialPath`.
    CStart Begin(const CString& initialPath, FileType type, bool materialMode, const CString& material, bool metric);

    // The file the preview is of: with multiple selection the name box's text (its first quoted
    // name when it begins with a quote) joined to the folder; with single selection the dialog's
    // path.
    static CString CurrentFile(bool multiple, const CString& nameBoxText, const CString& folder,
                               const CString& singlePath);

    // The file name changed; only while the preview is on. The file must have the extension of the
    // current type.
    void OnFileNameChange(const CString& currentFile);
    // "Preview part" was clicked: the file loads as the current type, whatever its extension.
    void OnPreviewClicked(bool on, const CString& currentFile);
    // The filter changed: index 2 is groups, any other parts.
    void OnTypeChange(int filterIndex);
    // "Fill remaining sheet(s) with this part" and the material combo.
    void SetFillRemaining(bool on) { fillRemaining_ = on; }
    void SetSelectedMaterial(const CString& material) { material_ = material; }

    // After OK: "Part Preview Flag" and the part folder, which is the chosen files' own folder.
    void Finish(const std::vector<CString>& chosen);

    FileType Type() const { return type_; }
    bool PreviewOn() const { return previewOn_; }
    bool PreviewValid() const { return valid_; }
    bool MaterialMode() const { return materialMode_; }
    bool Metric() const { return metric_; }
    bool FillRemaining() const { return fillRemaining_; }
    const CString& SelectedMaterial() const { return material_; }
    // The materials the combo offers: the configuration's and the selected one.
    std::vector<CString> MaterialChoices() const;
    // True once after a chosen file brought its material, so that the combo selects it.
    bool TakeMaterialChanged();

    const CPart* PreviewPart() const { return valid_ && type_ == FileType::parts ? part_.get() : nullptr; }
    const CGroup* PreviewGroup() const { return valid_ && type_ == FileType::groups ? &group_ : nullptr; }
    // The previewed object's width and height in inches; 0 without a valid preview.
    void PreviewSize(double& width, double& height) const;
    // Empty texts without a valid preview.
    CPreviewTexts Texts() const;
    // The previewed object's box for the preview's fit; false without a valid preview.
    bool PreviewBox(double& minX, double& minY, double& maxX, double& maxY) const;
    // The part with its grain arrow, or the group's placed members, at the fit, in the colours
    // of "Part Preview".
    void DrawPreview(tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const;
    // The foreground (1) and background (2) colours of "Part Preview".
    uint32_t PreviewColour(int selector) const;

private:
    void Load(const CString& file, bool checkExtension);
    void TakeMaterial(const CString& material);
    bool IsInitialFile(const CString& file) const;

    const CNestServices& services_;
    FileType type_ = FileType::parts;
    bool previewOn_ = false;
    bool valid_ = false;
    bool metric_ = false;
    bool materialMode_ = false;
    bool fillRemaining_ = false;
    // The file the dialog started with, until another one is pointed at: it keeps the material
    // chosen before.
    CString initialFile_;
    bool materialChanged_ = false;
    CString material_;
    std::unique_ptr<CPart> part_;
    CGroup group_;
};

} // namespace tarnex::nest
