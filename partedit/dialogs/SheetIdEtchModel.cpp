/*
 * Edits the sheet text settings in the display unit: the constructor multiplies both lengths by
 * 25.4 for metric, and Result divides them on a copy, so the model itself stays in millimetres.
 */
#include "partedit/dialogs/SheetIdEtchModel.h"

#include "part/ops/StrokeFont.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"

namespace tarnex::partedit {

CSheetIdEtchModel::CSheetIdEtchModel(const SheetEtchIdSettings& settings, bool metric)
    : values_(settings), metric_(metric)
{
    if (metric_) {
        values_.Height = float(double(values_.Height) * 25.4);
        values_.Width = float(double(values_.Width) * 25.4);
    }
}

int CSheetIdEtchModel::CheckText(CString& message) const
{
    // An empty text passes before a font is built, and message is written only on failure.
    if (values_.Text.IsEmpty())
        return kStatusSuccess;
    const CStrokeFont font(values_.Font);
    if (font.HasAllCharacters(values_.Text))
        return kStatusSuccess;
    std::u16string text = CString(StringTableText(kIllegalCharacter)).Str();
    // The first %s gives way to the font's characters; a text without one is used unchanged.
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, font.Characters.Str());
    message = CString(text);
    return kIllegalCharacter;
}

SheetEtchIdSettings CSheetIdEtchModel::Result() const
{
    SheetEtchIdSettings result = values_;
    if (metric_) {
        result.Height = float(double(values_.Height) / 25.4);
        result.Width = float(double(values_.Width) / 25.4);
    }
    return result;
}

} // namespace tarnex::partedit
