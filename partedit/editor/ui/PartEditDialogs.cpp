/*
 * Puts up the part window's modal dialogs and turns their ends into results for the caller. A
 * method builds its dialog from the caller's values and runs it; where it copies an answer back,
 * it does so only after OK, so a cancelled dialog leaves the caller's variables alone. Methods
 * with a third way out return a DialogEnd, whose Special stands for a button such as remove,
 * delete or default; the caller has to carry that out itself.
 */
#include "partedit/editor/ui/PartEditDialogs.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/ui/AutoTabDialog.h"
#include "part/ui/EditTextDialog.h"
#include "partedit/dialogs/ui/LeadEdit.h"
#include "partedit/dialogs/ui/RampEditDlg.h"
#include "partedit/dialogs/ui/SeqNum.h"
#include "partedit/dialogs/ui/SingleValueDialogs.h"
#include "config/ui/FeedrateDlg.h"
#include "partedit/editor/GeneralPanes.h"
#include "partedit/editor/ui/WorkCoordinatesDialog.h"
#include "platform/ui/DialogBase.h"

#include <vector>

namespace tarnex::partedit {

// The display unit comes as a function and is asked each time a dialog opens, so a change of unit
// needs no new object. The tab dialogs get the same function.
CWindowedPartEditDialogs::CWindowedPartEditDialogs(QWidget& parent, const CConfigData& config, CLaserReg& settings,
                                                   std::function<bool()> inch)
    : parent_(parent), config_(config), settings_(settings), inch_(inch), tabs_(config, settings, inch)
{}

bool CWindowedPartEditDialogs::EditLeads(CLeadEditValues& values, ILeadPreview& preview)
{
    ui::CLeadEdit dialog(values, &preview, settings_, inch_(), &parent_);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The placing is optional: the callback must be set and the preview must have a box for the
    // path. Otherwise the dialog opens without being told a place.
    if (ModelBoxOnScreen && preview.PathBox(minX, minY, maxX, maxY))
        dialog.OpenBeside(ModelBoxOnScreen(minX, minY, maxX, maxY));
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    values = dialog.Result();
    return true;
}

bool CWindowedPartEditDialogs::EditLeadsSimple(CLeadEditValues& values)
{
    ui::CLeadinEditSimple dialog(values, settings_, inch_(), &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    values = dialog.Result();
    return true;
}

bool CWindowedPartEditDialogs::SequenceNumber(CSeqNumValues& values, bool openPath)
{
    // The dialog's model has one slot for its second choice. An open path puts its cutter
    // compensation there, any other path its side.
    const CSeqNumModel model(openPath ? CSeqNumModel::kCompensation : CSeqNumModel::kSide, values.Number, values.Lowest,
                             values.Highest, values.CCW, openPath ? values.CutterComp : values.Exterior,
                             values.IsOutline);
    ui::CSeqNum dialog(model, &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    const CSeqNumModel& back = dialog.SeqModel();
    // Only the number, the direction and the second choice come back. The same test of openPath
    // sends Second to the field it came from; for an open path Exterior stays as it was.
    values.Number = back.Number;
    values.CCW = back.Direction;
    (openPath ? values.CutterComp : values.Exterior) = back.Second;
    return true;
}

bool CWindowedPartEditDialogs::SkipFeatures(int& count)
{
    ui::CSkipFeature dialog(&parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    count = dialog.Count();
    return true;
}

DialogEnd CWindowedPartEditDialogs::EditRamp(CRampSEData& ramp, int kind, bool removeButton)
{
    // Nothing is copied back in this method: the ramp is handed to the dialog, and only the end
    // code is translated here.
    ui::CRampEditDlg dialog(ramp, kind, removeButton, inch_(), config_.MachineType, &parent_);
    const int result = dialog.DoModal();
    if (result == ui::kIdOk)
        return DialogEnd::Ok;
    return result == CRampEditModel::kRemove ? DialogEnd::Special : DialogEnd::Cancel;
}

DialogEnd CWindowedPartEditDialogs::ArcTolerance(double& tolerance)
{
    ui::CTolEdit dialog(tolerance, config_.MinArcTolerance, inch_(), &parent_);
    const int result = dialog.DoModal();
    // Default is tested before OK and leaves the tolerance unchanged; the caller sees only
    // Special.
    if (result == CTolEditModel::kDefault)
        return DialogEnd::Special;
    if (result != ui::kIdOk)
        return DialogEnd::Cancel;
    tolerance = dialog.Tolerance();
    return DialogEnd::Ok;
}

DialogEnd CWindowedPartEditDialogs::FeatureOffset(double& offset)
{
    ui::COffsetDim dialog(offset, inch_(), &parent_);
    const int result = dialog.DoModal();
    // Deleting leaves the offset as it was, so its value means nothing new after Special.
    if (result == COffsetDimModel::kDelete)
        return DialogEnd::Special;
    if (result != ui::kIdOk)
        return DialogEnd::Cancel;
    offset = dialog.Offset();
    return DialogEnd::Ok;
}

DialogEnd CWindowedPartEditDialogs::Feedrate(int& feed)
{
    ui::CFeedrateDlg dialog(feed, settings_, inch_(), &parent_);
    const int result = dialog.DoModal();
    // An end code of 0 counts as a cancel too. Every other code but OK comes out as Special, and
    // so would that of a button added to the dialog later.
    if (result == ui::kIdCancel || result == 0)
        return DialogEnd::Cancel;
    if (result != ui::kIdOk)
        return DialogEnd::Special;
    feed = dialog.GetValue();
    return DialogEnd::Ok;
}

DialogEnd CWindowedPartEditDialogs::Dwell(double& seconds)
{
    ui::CEditDwellDlg dialog(seconds, &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return DialogEnd::Cancel;
    // Removal arrives here together with OK and is told apart only by this flag, so it must be
    // asked before the seconds are taken.
    if (dialog.Removed())
        return DialogEnd::Special;
    seconds = dialog.Seconds();
    return DialogEnd::Ok;
}

bool CWindowedPartEditDialogs::MachineCoordinates(double& x, double& y, bool inch, bool editable)
{
    // The dialog works on this local copy, which keeps x and y unchanged on cancel. The unit is
    // the caller's argument here, not the display unit from inch_().
    CWorkCoordinates values(x, y, inch, editable);
    CWorkCoordinatesDialog dialog(values, &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    x = values.X;
    y = values.Y;
    return true;
}

bool CWindowedPartEditDialogs::AutoTabOptions(CTabSettings& values)
{
    ui::CAutoTab dialog(values.AutoTabPath, values.AutoTabType, values.AutoTabDirection, values.AutoTabNomDist,
                        values.AutoTabMinDist, inch_(), &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    // Just the five automatic tab values are written; the rest of the settings stay as the caller
    // had them.
    values.AutoTabPath = dialog.PathTypes;
    values.AutoTabType = dialog.LocateMode;
    values.AutoTabDirection = dialog.Direction;
    values.AutoTabNomDist = dialog.Nominal;
    values.AutoTabMinDist = dialog.Minimum;
    return true;
}

bool CWindowedPartEditDialogs::NewTab(CTabSettings& values, bool typeEnabled)
{
    // An end value of 0 from EditTab is the one that counts as success.
    return tabs_.EditTab(values, true, typeEnabled) == 0;
}

bool CWindowedPartEditDialogs::EditText(CTextEtchData& text, int& process)
{
    // The names are copied into a local list that lives until the dialog has closed.
    std::vector<CString> names(std::begin(config_.ProcessNames), std::end(config_.ProcessNames));
    ui::CEditText dialog(text, process, names, inch_(), &parent_);
    if (dialog.DoModal() != ui::kIdOk)
        return false;
    // Text and process are taken over together, so the caller never gets one without the other.
    text = dialog.Etch;
    process = dialog.Process;
    return true;
}

} // namespace tarnex::partedit
