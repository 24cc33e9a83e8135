// The identification etched on each sheet: its text, where it lies on the sheet, and its strokes.
#include "nc/writer/NcSheetEtchIdWriter.h"

#include "config/ConfigData.h"
#include "nc/writer/NcWords.h"
#include "nest/Nest.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/TextEtchData.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

using tarnex::kStatusSuccess;

namespace {

// A rectangle in sheet coordinates, with x1 and y1 as its lower left corner.
struct EtchIdBox {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// The room kept clear for the text on the sheet, by its location: along the lower edge (0 to 2),
// up the right edge (3), along the upper edge (4 to 6) or up the left edge (7).
EtchIdBox KeepClearBox(const CSheetEntry& sheet, double h, double w, int location)
{
    // w runs along the text and h across it, each with 0.1 of clearance on both sides. On a sheet
    // 96 long, a text 10 wide at location 1 gets x1 = 43 - 0.1 = 42.9 and x2 = 42.9 + 10.2 = 53.1.
    EtchIdBox b;
    const double length = sheet.Length, width = sheet.Width;
    switch (location) {
    case 1:
    case 5:
        b.x1 = (length - w) / 2 - 0.1;
        break;
    case 2:
    case 4:
        b.x1 = length - sheet.XMax - w - 0.2;
        break;
    case 6:
        b.x1 = sheet.XMin + 0.1;
        break;
    default:
        b.x1 = sheet.XMin;
        break;
    }
    b.x2 = b.x1 + w + 0.2;
    b.y1 = sheet.YMin;
    b.y2 = b.y1 + h + 0.2;
    // The upper and side locations replace the lower-edge values set above. YMax and XMax are
    // distances in from the far edges, hence the subtraction from the sheet's size.
    if (location >= 4 && location <= 6) {
        b.y2 = width - sheet.YMax;
        b.y1 = b.y2 - h - 0.2;
    } else if (location == 3 || location == 7) {
        // The text runs up the side here, so h sets the extent in X and w the extent in Y, centred
        // on the sheet's width.
        if (location == 3) {
            b.x2 = length - sheet.XMax;
            b.x1 = b.x2 - h - 0.2;
        } else {
            b.x2 = b.x1 + h + 0.2;
        }
        b.y1 = (width - w) / 2 - 0.1;
        b.y2 = b.y1 + w + 0.2;
    }
    return b;
}

int EtchIdAngle(int location)
{
    if (location == 3)
        return 90;
    if (location >= 4 && location <= 6)
        return 180;
    return location == 7 ? 270 : 0;
}

} // namespace

namespace tarnex::nc {

CNcSheetEtchIdWriter::CNcSheetEtchIdWriter(INcSheetEtchIdSteps& steps, CNcWords& words, const CNcRunIdentity& run,
                                           const CNcSheetLocating& locating, CNcPierceFirst& pierceFirst)
    : s_(steps), words_(words), run_(run), locating_(locating), pierceFirst_(pierceFirst)
{}

// With the configured text JOB, the base name A12 and several sheets in the list, sheet 2 reads
// "JOB A12 - 2". A list of one sheet leaves the number off.
CString CNcSheetEtchIdWriter::Text(int sheetNumber) const
{
    const SheetEtchIdSettings& e = run_.Nest->NestParms->EtchIDParms;
    CString text = e.Text;
    if (e.UseName) {
        if (!text.IsEmpty())
            text += u' ';
        text += run_.BaseName;
    }
    if (run_.Nest->SheetList.GetCount() > 1)
        text += CString::Formatted(u" - %i", sheetNumber);
    return text;
}

int CNcSheetEtchIdWriter::Write(int sheetNumber, const CNestLayout& layout)
{
    const CConfigData& c = s_.Config();
    const SheetEtchIdSettings& e = run_.Nest->NestParms->EtchIDParms;
    const CString text = Text(sheetNumber);
    const CSheetEntry* sheet = run_.Nest->FindSheetEntry(layout.Sheet);
    // Remnants are not etched, and an unknown sheet or an empty text is no error: nothing is
    // written and the run goes on.
    if (text.IsEmpty() || !sheet || sheet->Remnant)
        return kStatusSuccess;
    words_.WriteComment(CString(u"ETCH ID STRING: ") + text, true);
    if (const int s = s_.SetProcess(e.Process, false, false); s != kStatusSuccess)
        return s;
    // A location outside 0 to 7 falls back to 0, the start of the lower edge.
    const int location = e.Location > 7 || e.Location < 0 ? 0 : e.Location;
    const EtchIdBox box = KeepClearBox(*sheet, e.Height, e.Width, location);
    CTextEtchData etch;
    etch.Text = text;
    etch.Font = e.Font;
    etch.Height = e.Height;
    etch.Angle = EtchIdAngle(location);
    // The text is placed by its centre, so the middle of the box serves for all four angles.
    etch.CenterX = static_cast<float>((box.x1 + box.x2) / 2);
    etch.CenterY = static_cast<float>((box.y1 + box.y2) / 2);
    // A sheet located at the table's far corner has its origin there.
    double dx = 0, dy = 0;
    // A sheet of 96 with LocateSheetX at 120 is shifted by 24. When the layout is already marked
    // as located, no shift is added here.
    if (c.LocateSheetAtMax && !locating_.SheetLocated) {
        dx = c.LocateSheetX - sheet->Length;
        dy = c.LocateSheetY - sheet->Width;
    }
    // Takes the current machine position as the program position; left out when the edge-detection
    // macro is in use.
    if (!c.EdgeDetectMacro)
        words_.AppendText(u"G92X#5021Y#5022", true);
    CPartFeature feature;
    const auto& services = tarnex::part::NeutralPartServices();
    feature.MakeTextFeature(services, etch, e.Process);
    if (!feature.VectorList.IsEmpty()) {
        CTransform2D place;
        place.Set(1, dx, dy, 0, 0);
        // The sheet's name is etched whole in the sheet's own run, not pierced first.
        const bool pierceFirst = pierceFirst_.On;
        // Put back before the status is checked, so a failed write cannot leave the setting off
        // for the parts that follow.
        pierceFirst_.On = false;
        const int s = s_.WriteFeature(feature, place, nullptr);
        pierceFirst_.On = pierceFirst;
        if (s != kStatusSuccess)
            return s;
    }
    // Beam off and head up are written even when the text gave no strokes.
    words_.WriteBeamOff(true, false);
    words_.WriteHeadUp(true);
    return kStatusSuccess;
}

} // namespace tarnex::nc
