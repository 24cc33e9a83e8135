/*
 * Reads and switches the layers of the drawing it refers to and words its thickness, a line number
 * being a position in the layer list, the order LayerLines and LayerChecks share.
 */
#include "cad/CadPaneModel.h"

namespace tarnex::cad {

std::vector<CString> CCadPaneModel::LayerLines() const
{
    std::vector<CString> lines;
    for (const CLayerItem* layer : drawing_.Layers)
        lines.push_back(layer->Name.IsEmpty() ? CString(u"<no name>") : layer->Name);
    return lines;
}

std::vector<bool> CCadPaneModel::LayerChecks() const
{
    std::vector<bool> checks;
    for (const CLayerItem* layer : drawing_.Layers)
        checks.push_back(layer->Flag != 0);
    return checks;
}

void CCadPaneModel::SetLayerOn(int line, bool on)
{
    const POSITION pos = drawing_.Layers.FindIndex(line);
    if (pos)
        drawing_.Layers.GetAt(pos)->Flag = on ? 1 : 0;
}

std::optional<CString> CCadPaneModel::ThicknessText(bool inchDisplay) const
{
    if (!(drawing_.Thickness > 0.0005))
        return std::nullopt;
    // Goes through inches whatever the drawing's unit: 6.35 in a metric drawing becomes 0.25,
    // shown as "0.250 in." or "6.35 mm".
    const double inches = drawing_.Inch ? drawing_.Thickness : drawing_.Thickness / 25.4;
    return inchDisplay ? CString::Formatted(u"%.3f in.", inches) : CString::Formatted(u"%.2f mm", inches * 25.4);
}

} // namespace tarnex::cad
