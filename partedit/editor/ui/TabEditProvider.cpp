/*
 * Answers the part model's request to edit a tab with a modal dialog. The tab's values are copied
 * into the dialog's arguments, the lead being converted to the configuration's lead type, and come
 * back converted the other way only after OK.
 */
#include "partedit/editor/ui/TabEditProvider.h"

#include "config/ConfigData.h"
#include "config/DefaultLead.h"
#include "config/LaserReg.h"
#include "partedit/dialogs/ui/TabEdit.h"

#include <QApplication>

namespace tarnex::partedit {

namespace {

// A field added to the lead types must be copied here and in FromDefault, or an edit of the tab
// loses it.
CDefaultLead ToDefault(const CLeadSettings& l)
{
    CDefaultLead d;
    d.LILength = l.LILength;
    d.LIAngle = l.LIAngle;
    d.LIFeed = l.LIFeed;
    d.LIFeedMode = l.LIFeedMode;
    d.LIExactStop = l.LIExactStop;
    d.LOLength = l.LOLength;
    d.LICustom = l.LICustom;
    d.LOCustom = l.LOCustom;
    d.LOAngle = l.LOAngle;
    d.LIName = l.LIName;
    d.LOName = l.LOName;
    return d;
}

CLeadSettings FromDefault(const CDefaultLead& d)
{
    CLeadSettings l;
    l.LILength = d.LILength;
    l.LIAngle = d.LIAngle;
    l.LIFeed = int16_t(d.LIFeed);
    l.LIFeedMode = d.LIFeedMode;
    l.LIExactStop = d.LIExactStop;
    l.LOLength = d.LOLength;
    l.LICustom = d.LICustom;
    l.LOCustom = d.LOCustom;
    l.LOAngle = d.LOAngle;
    l.LIName = d.LIName;
    l.LOName = d.LOName;
    return l;
}

} // namespace

CWindowedTabEdit::CWindowedTabEdit(const CConfigData& config, CLaserReg& settings, std::function<bool()> inch)
    : config_(config), settings_(settings), inch_(std::move(inch))
{}

// Returns 1 when the tab is to be deleted, -1 when the dialog ends in any way but delete or OK,
// and 0 when the values hold the new settings. With 1 and -1 the values are untouched.
int CWindowedTabEdit::EditTab(CTabSettings& values, bool newTab, bool offerWeld)
{
    CTabEditModel::CArgs args;
    args.TabLength = values.TabLength;
    args.NewTab = newTab;
    args.Lead = ToDefault(values.TabLead);
    args.InheritLead = values.TabInheritLead;
    args.TabType = values.TabType;
    args.WeldOffset = values.WeldOffset;
    args.WeldDistance = values.WeldDistance;
    args.WeldProcess = values.WeldProcess;
    args.TabTypeEnabled = offerWeld;
    // Inches when no callback was given; the test comes first because calling an empty
    // std::function throws.
    ui::CTabEdit dialog(args, config_, settings_, !inch_ || inch_(), QApplication::activeWindow());
    const int result = dialog.DoModal();
    if (result == CTabEditModel::kDelete)
        return 1;
    if (result != ui::kIdOk)
        return -1;
    const CTabEditModel& m = dialog.TabModel();
    values.TabType = m.TabType;
    values.TabLength = m.TabLengthInches();
    values.TabInheritLead = m.Inherit;
    CDefaultLead lead;
    dialog.GetTabData(lead);
    values.TabLead = FromDefault(lead);
    values.WeldOffset = m.OffsetInches();
    values.WeldDistance = m.StopDistanceInches();
    values.WeldProcess = m.WeldProcessName();
    return 0;
}

} // namespace tarnex::partedit
