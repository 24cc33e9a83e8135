/*
 * Keeps one drawing in step with the chosen shape and its values, and turns that drawing into a
 * part file. The constructor prepares the layer and the display unit, then Select builds the first
 * drawing; later Select and Typed each rebuild it. SizeText and PreviewFit read only the drawing's
 * width and height, so they are right once a rebuild has run. CreatePart converts the same drawing
 * with settings that ConversionSettings can prepare.
 */
#include "cad/shapes/ShapeEditModel.h"

#include "cad/CadConvertSettings.h"
#include "cad/DxfConvert.h"
#include "config/ConfigData.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"

#include <cmath>

namespace tarnex::cad {

namespace {

// The preview keeps 8 pixels clear on each side; the grid gives up at this many lines across.
constexpr int kPreviewMargin = 8;
constexpr double kGridLineLimit = 30;

} // namespace

CShapeEditModel::CShapeEditModel(bool inchDisplay) : inch_(inchDisplay), shapes_(MakeShapes())
{
    // The layer has to exist before Select runs, because a shape puts its entities on the
    // drawing's first layer.
    drawing_.FindOrAddLayer(CString(u"ShapeLib"))->Flag = 1;
    drawing_.Inch = inch_ ? 1 : 0;
    // The values arrive in inches and are scaled once, here: 0.5 becomes 12.7. Count is a separate
    // member, so parameter 7 keeps its number.
    if (!inch_)
        for (auto& shape : shapes_)
            for (float& v : shape->Values)
                v = float(v * 25.4);
    Select(0);
}

void CShapeEditModel::Select(int index)
{
    // An index outside the list, such as -1, leaves the current shape and its drawing as they are.
    if (index < 0 || size_t(index) >= shapes_.size())
        return;
    current_ = index;
    Shape().BuildDrawing(drawing_);
}

int CShapeEditModel::EditId(int index)
{
    static const int ids[CShape::kParameters] = {1886, 1887, 1888, 1889, 1890, 1891,
                                                 1892, 1893, 1909, 1916, 1919, 1922};
    return index >= 0 && index < CShape::kParameters ? ids[index] : 0;
}

int CShapeEditModel::LabelId(int index)
{
    static const int ids[CShape::kParameters] = {1894, 1895, 1896, 1897, 1898, 1899,
                                                 1900, 1901, 1913, 1917, 1920, 1923};
    return index >= 0 && index < CShape::kParameters ? ids[index] : 0;
}

int CShapeEditModel::UnitId(int index)
{
    static const int ids[CShape::kParameters] = {1902, 1903, 1904, 1905, 1906, 1907, 1908, 0, 1915, 1918, 1921, 1924};
    return index >= 0 && index < CShape::kParameters ? ids[index] : 0;
}

CString CShapeEditModel::UnitText() const { return CString(inch_ ? u"in." : u"mm."); }

// Each Member points into the shape current at this call, while the Shown rule asks whichever
// shape is current when it runs. Fetch the rows again after Select, or edits go to the former
// shape.
std::vector<CFormRow> CShapeEditModel::Rows()
{
    std::vector<CFormRow> rows;
    const int decimals = inch_ ? 3 : 2;
    for (int i = 0; i < CShape::kParameters; ++i) {
        CFormRow row;
        row.Id = EditId(i);
        row.Label = Shape().Labels[size_t(i)];
        if (i == 7) {
            row.Kind = FormKind::Int;
            row.Member = &Shape().Count;
        } else {
            row.Kind = FormKind::Float;
            row.Member = &Shape().Values[size_t(i)];
            row.DecimalsInch = row.DecimalsMm = decimals;
        }
        row.Shown = [this, i] { return IsShown(i); };
        rows.push_back(std::move(row));
    }
    return rows;
}

void CShapeEditModel::Typed(int index, const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    if (index == 7) {
        int64_t v = 0;
        // A number beyond 32 bits becomes 0 like unreadable text and is not clamped: 3000000000
        // gives 0.
        if (!ScanInteger(utf8, v) || v < INT32_MIN || v > INT32_MAX)
            v = 0;
        Shape().Count = int32_t(v);
    } else if (index >= 0 && index < CShape::kParameters) {
        double v = 0;
        if (!ScanDouble(utf8, v))
            v = 0;
        Shape().Values[size_t(index)] = float(v);
    }
    Shape().BuildDrawing(drawing_);
}

CString CShapeEditModel::SizeText() const
{
    return inch_ ? CString::Formatted(u"%.3f in. x %.3f in.", drawing_.Width, drawing_.Height)
                 : CString::Formatted(u"%.2f mm x %.2f mm", drawing_.Width, drawing_.Height);
}

// Fits the height first, then shrinks if the width overflows. For a 4 x 2 in. drawing in a 216 x
// 216 pane, 200 pixels remain each way: the height gives 100, 4 in. would need 400, so the scale
// drops to 50. OffsetX is then 0 and OffsetY is 1, both in drawing units.
CShapeEditModel::CPreviewFit CShapeEditModel::PreviewFit(int clientWidth, int clientHeight) const
{
    CPreviewFit fit;
    const double w = drawing_.Width, h = drawing_.Height;
    const double cw = clientWidth - 2 * kPreviewMargin, ch = clientHeight - 2 * kPreviewMargin;
    if (w <= 0 && h <= 0)
        return fit;
    fit.Scale = h > 0 ? ch / h : cw / w;
    if (w > 0 && fit.Scale * w > cw)
        fit.Scale = cw / w;
    // A pane of 16 pixels or less leaves no room and gives a zero or negative scale; 1 keeps the
    // divisions below defined. The negated test catches NaN too.
    if (!(fit.Scale > 0) || !std::isfinite(fit.Scale))
        fit.Scale = 1;
    fit.OffsetX = (cw / fit.Scale - w) / 2;
    fit.OffsetY = (ch / fit.Scale - h) / 2;
    fit.Step = inch_ ? 1 : 20;
    fit.X0 = -kPreviewMargin / fit.Scale - fit.OffsetX;
    fit.X1 = (clientWidth + kPreviewMargin) / fit.Scale;
    fit.Y0 = -kPreviewMargin / fit.Scale - fit.OffsetY;
    fit.Y1 = (clientHeight + kPreviewMargin) / fit.Scale;
    // Only the horizontal span counts: in millimetres, with a step of 20, the grid shows while the
    // span is under 600.
    fit.Grid = (fit.X1 - fit.X0) / fit.Step < kGridLineLimit;
    return fit;
}

CString CShapeEditModel::ProposedName(bool appendDateTime, const std::tm& now) const
{
    if (!appendDateTime)
        return CString::Formatted(u"%s.prt", Shape().Name);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%m%d%y_%H%M%S", &now);
    return CString::Formatted(u"%s%s.prt", Shape().Name, CString::FromUtf8(stamp));
}

CadConvertSettings CShapeEditModel::ConversionSettings(const CConfigData& config, int materialIndex, bool inchDisplay)
{
    CadConvertSettings s(config.SettingsRecord());
    // Without a matching entry the part properties stay those of the configuration's settings
    // record.
    const POSITION pos = materialIndex >= 0 ? config.ProcessEntries.FindIndex(materialIndex) : nullptr;
    if (const CProcParmEntry* entry = pos ? config.ProcessEntries.GetAt(pos) : nullptr; entry && entry->Props)
        s.Props.Copy(*entry->Props);
    // From here on the fields are fixed, whatever the settings record holds in them.
    s.ConvertTo = kConvertToPart;
    s.Units = inchDisplay ? 1 : 0;
    s.FeatAvoid = 1;
    s.Join = 1;
    s.EndpointTol = 0.001f;
    s.Cleanup = 0;
    s.OpenPaths = 0;
    s.CloseDrawing = 0;
    s.ConvertText = 0;
    s.ChangeFont = 0;
    s.TextProcess = 0;
    s.MaterialProcess = CString();
    s.Font = CString();
    return s;
}

CShapeEditModel::Outcome CShapeEditModel::CreatePart(const CString& path, const CadConvertSettings& settings,
                                                     const CadConvertContext& context)
{
    // The unit comes from the settings, yet the coordinates are in the unit given to the
    // constructor, so both must agree.
    drawing_.Inch = settings.Units;
    const int status = drawing_.ConvertToPart(CString(u"Shape"), path, settings, context);
    if (status == CadStatus::Success)
        return Outcome::Created;
    if (status == CadStatus::Cancel)
        return Outcome::Cancelled;
    if (context.Interaction)
        context.Interaction->ShowMessage(CString::FromUtf8(std::string(StringTableText(status))), MessageKind::error);
    return Outcome::Failed;
}

// The first of several equal texts wins. With no match the result is 0, and with no entries -1,
// which ConversionSettings takes as no entry.
int ShapeMaterialIndex(const CConfigData& config, const CString& stored)
{
    for (int i = 0; i < config.ProcessEntries.GetCount(); ++i)
        if (ProcessEntryText(config, i) == stored)
            return i;
    return config.ProcessEntries.IsEmpty() ? -1 : 0;
}

} // namespace tarnex::cad
