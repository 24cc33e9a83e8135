#pragma once

#include "nest/PartListEditModel.h"
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCadFile;
class CConfigData;
class CGroup;
class CLaserReg;
class CNest;
class CPart;
class CPartImage;

namespace tarnex::draw {
class CDrawSurface;
struct CPreviewFit;
} // namespace tarnex::draw
namespace tarnex::nest {
struct CNestServices;
}

namespace tarnex::app {

// One type of the File Open dialog's filter, which counts its types from 1.
struct CFileTypeInfo {
    const char16_t* Name;      // "Part Files (*.prt)"
    const char16_t* Extension; // ".prt"
};

inline constexpr int kFileTypeCount = 10;
// Part, group, nest, NC program, process library, custom lead-in and lead-out, report, grid nest
// and fixture nest, in the filter's order.
const std::array<CFileTypeInfo, kFileTypeCount>& FileTypes();

// The default extension of a filter index, "" for any index that is not a type.
CString DefaultExtensionOfType(int filterIndex);
// The folder setting of a type ("" for an index that is not one) and its setter, which moves the
// part, nest, NC and CAD folders together when the configuration keeps one folder for all.
CString FolderOfType(const CLaserReg& settings, int filterIndex);
void StoreFolderOfType(CLaserReg& settings, const CConfigData& config, int filterIndex, const CString& folder);

// What File Open does with a chosen path.
struct CChosenFile {
    enum class Action { document, shell };
    CString Path;
    Action How = Action::document;
};
// The chosen paths in the dialog's order: a name without an extension gets the filter's default
// one; a PDF file (by its extension, without case) goes to the desktop's viewer, any other file
// opens as a document.
std::vector<CChosenFile> ChosenFiles(const std::vector<CString>& paths, int filterIndex);
// After OK: "Last File Type", "Part Preview Flag" and the folder of the first chosen path, stored
// in the folder setting of the filter's type.
void RememberFileOpen(CLaserReg& settings, const CConfigData& config, int filterIndex, bool previewOn,
                      const CString& firstPath);

// The preview of the File Open dialog: the part, drawing, group or nest of the selected file with
// its size, material or count and notes.
class CFilePreview {
public:
    enum class Kind { none = 0, part = 1, drawing = 2, group = 3, nest = 4 };
    // The kind a file previews as, by its extension (without case).
    static Kind KindOfFile(const CString& path);

    // `services` gives the configuration, the settings and the part services; it must outlive
    // the preview.
    explicit CFilePreview(const nest::CNestServices& services);
    ~CFilePreview();
    CFilePreview(const CFilePreview&) = delete;
    CFilePreview& operator=(const CFilePreview&) = delete;

    // Clears the preview, then, with the preview on, loads the file. A file that is missing, a
    // folder, of no previewed kind or that does not read leaves no preview; nothing is asked.
    void Show(const CString& path, bool previewOn, bool inches);
    void Clear();

    Kind PreviewKind() const { return kind_; }
    const nest::CPreviewTexts& Texts() const { return texts_; }
    // The previewed object's width and height: inches, a drawing's in its own units.
    double Width() const { return width_; }
    double Height() const { return height_; }

    // The box of the part, group or drawing for the preview's fit; false for a nest (which shows
    // its picture) and without a preview.
    bool PreviewBox(double& minX, double& minY, double& maxX, double& maxY) const;
    // The object at the fit, in the colours.
    void DrawPreview(tarnex::draw::CDrawSurface& dc, const tarnex::draw::CPreviewFit& fit) const;
    // The nest's layout picture, null when it has none.
    const CPartImage* Picture() const { return picture_.get(); }
    // The foreground (1) or background (2) colour of "Part Preview", of "CAD  Files" for a
    // drawing.
    uint32_t PreviewColour(int selector) const;

private:
    const nest::CNestServices& services_;
    Kind kind_ = Kind::none;
    double minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
    nest::CPreviewTexts texts_;
    std::unique_ptr<CPart> part_;
    std::unique_ptr<CGroup> group_;
    std::unique_ptr<CCadFile> drawing_;
    std::unique_ptr<CPartImage> picture_;
};

} // namespace tarnex::app
