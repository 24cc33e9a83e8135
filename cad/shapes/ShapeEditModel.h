#pragma once

#include "cad/CadConvertSettings.h"
#include "cad/CadFile.h"
#include "cad/shapes/Shape.h"
#include "platform/FormRow.h"

#include <ctime>
#include <memory>
#include <vector>

class CConfigData;
class CLaserReg;
struct CadConvertContext;

namespace tarnex::cad {

// The shape library without its window: the 24 shapes with their values in the display unit,
// the shape shown, its drawing on the one layer "ShapeLib", the edits and their rows, the size
// text, the preview's fit and grid, and what "Create Part" proposes, converts and answers.
class CShapeEditModel {
public:
    enum : int {
        kDialogId = 447,
        kList = 1037,
        kPicture = 1910,
        kPreview = 1911,
        kName = 1912,
        kSize = 1914,
        kMaterial = 1843,
    };

    // Lengths are scaled to millimetres for a metric display (the count or angle of index 7
    // stays).
    explicit CShapeEditModel(bool inchDisplay);

    bool InchDisplay() const { return inch_; }
    const std::vector<std::unique_ptr<CShape>>& Shapes() const { return shapes_; }
    int Current() const { return current_; }
    CShape& Shape() const { return *shapes_[size_t(current_)]; }
    CCadFile& Drawing() { return drawing_; }
    const CCadFile& Drawing() const { return drawing_; }
    // Shows the shape of the list's index: its values and its drawing.
    void Select(int index);

    // The edit, label and unit text of each value index; index 7 has no unit text (0).
    static int EditId(int index);
    static int LabelId(int index);
    static int UnitId(int index);
    // A value with an empty label is not used: its edit, label and unit are hidden.
    bool IsShown(int index) const { return !Shape().Labels[size_t(index)].IsEmpty(); }
    // "in." or "mm.".
    CString UnitText() const;

    // The edits of the values as rows: 3 decimals in inches, 2 in millimetres, the integer as it
    // is; hidden edits have a Shown rule false.
    std::vector<CFormRow> Rows();
    // A keystroke: the text read as the C library reads a number (what is no number is 0), the
    // drawing built again. No check.
    void Typed(int index, const CString& text);

    // "%.3f in. x %.3f in." or "%.2f mm x %.2f mm".
    CString SizeText() const;

    // The preview's mapping: pixels per drawing unit, the offsets that centre the drawing inside
    // an 8-pixel margin, and the grid of 1 inch or 20 mm over the pane (none when it would need
    // 30 lines or more across).
    struct CPreviewFit {
        double Scale = 1;
        double OffsetX = 0, OffsetY = 0;
        bool Grid = false;
        double Step = 1;
        double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    };
    CPreviewFit PreviewFit(int clientWidth, int clientHeight) const;

    // The name "Create Part" proposes: the shape's name, with the local time as "%m%d%y_%H%M%S"
    // when the configuration dates default file names, and ".prt".
    CString ProposedName(bool appendDateTime, const std::tm& now) const;
    // The conversion of a shape: the chosen entry's part properties, a part, the display unit,
    // feature avoidance, joined segments and a tolerance of 0.001 in.
    static CadConvertSettings ConversionSettings(const CConfigData& config, int materialIndex, bool inchDisplay);

    // What became of "Create Part".
    enum class Outcome {
        Created,   // the part file was written; the dialog ends
        Cancelled, // the conversion was cancelled: the dialog stays, nothing is said
        Failed,    // the message was shown; the dialog stays
    };
    // Converts the drawing into the part file; a failure other than a cancel is said with its
    // message.
    Outcome CreatePart(const CString& path, const CadConvertSettings& settings, const CadConvertContext& context);

private:
    bool inch_;
    std::vector<std::unique_ptr<CShape>> shapes_;
    CCadFile drawing_;
    int current_ = 0;
};

// The material combo: one item per configuration process entry, the stored "Shape Material"
// chosen by its exact text, else the first.
int ShapeMaterialIndex(const CConfigData& config, const CString& stored);

} // namespace tarnex::cad
