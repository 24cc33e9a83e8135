/*
 * Presents a nest's cutting parameters as form rows that write straight into the nest, and runs
 * the follow-ups of a change. The constructor builds the rows once; their members point into the
 * nest and its NestParms, and their enable rules read the current values on each call, so
 * switching one option affects the others without a rebuild. After a row is saved, OnChanged marks
 * the nest changed and calls the window's hooks. Both parameter objects must outlive the model,
 * and a copied model's rules would still ask the original through their captured this.
 */
#include "nestui/CutSequencePageModel.h"

#include "config/ConfigData.h"
#include "config/DefaultSheetCutoffs.h"
#include "nest/Nest.h"
#include "nestui/NestDefaults.h"
#include "nestui/NestDocument.h"
#include "part/PartConstants.h"

#include <cmath>

namespace tarnex::nestui {
namespace {
// The largest distance of the sheet cutoff from the parts' edges, in inches.
constexpr double kMaxPartEdgeDistance = 0.25;
constexpr int kMaxGridCopies = 999;
// Sizes of the etched identification that count as the same.
constexpr float kEtchSizeTolerance = 0.001f;
} // namespace

CCutSequencePageModel::CCutSequencePageModel(CNestDocument& doc, Kind kind) : doc_(doc), kind_(kind)
{
    // The rules below capture p by reference, which binds them to the nest's own parameter object
    // and not to this local name, so they stay usable after the constructor ends as long as
    // NestParms is not replaced.
    CNestParms& p = *doc.Nest().NestParms;
    const bool grid = kind == Kind::grid;
    auto combo = [this](int id, const char16_t* label, int* member, std::vector<CString> choices) -> CFormRow& {
        CFormRow row;
        row.Id = id;
        row.Label = label;
        row.Kind = FormKind::Combo;
        row.Member = member;
        row.Choices = std::move(choices);
        return Add(std::move(row));
    };
    auto check = [this](int id, const char16_t* label, int* member, std::function<bool()> enabled = {}) -> CFormRow& {
        return Add(tarnex::CheckRow(id, label, member, std::move(enabled)));
    };
    auto length = [this](int id, const char16_t* label, float* member, std::function<bool()> enabled) -> CFormRow& {
        return Add(tarnex::LengthRow(id, label, member, std::move(enabled)));
    };
    auto divide = [this] { return DivideOn(); };

    // A grid page edits the nest's sheet size and copy count directly, outside NestParms, with the
    // copies held to 1 to 999.
    if (grid) {
        length(kIdGridSheetX, u"X:", &doc.Nest().SheetXDim, {});
        length(kIdGridSheetY, u"Y:", &doc.Nest().SheetYDim, {});
        CFormRow copies = tarnex::WholeRow(kIdGridCopies, u"Number of copies:", &doc.Nest().NumCopies);
        copies.Range = FormRange::Exact;
        copies.Min = 1;
        copies.Max = kMaxGridCopies;
        Add(std::move(copies));
    }
    combo(kIdCutDirection, grid ? u"Cutting direction:" : u"Cutting Direction", &p.CutDirection,
          {u"Horizontal (X)", u"Vertical (Y)", u"Most efficient"});
    combo(kIdCutCorner, u"Cut Starting Corner", &p.CutCorner,
          {u"Upper left", u"Upper right", u"Lower left", u"Lower right", u"Most efficient"});
    combo(kIdCutStyle, u"Cutting Style", &p.CutStyle,
          {u"Continuous direction", u"Alternating direction", u"Most efficient", u"Alternating parts"});
    // Plastic coating and the two "complete first" orders exclude each other. This row is disabled
    // while either order is on, and PvcEtch in turn disables the pierce and etch-first rows.
    // Pierce-first and etch-first may be on together.
    check(kIdPlastic, u"Plastic coated material", &p.PvcEtch, [&p] { return !p.PierceFirst && !p.EtchFirst; });
    check(kIdPierceFirst, u"Complete all pierces before cutting", &p.PierceFirst,
          [this] { return PierceOrderingAllowed(); });
    // Shared by the pierce sub-options: they need the machine to allow pierce ordering and the
    // main pierce option to be on. The rapid row also requires the machine's RapidPierce.
    auto piercesFirst = [this, &p] { return PierceOrderingAllowed() && p.PierceFirst; };
    check(kIdPierceRaise, u"Raise head between pierces", &p.PierceFirstRaise, piercesFirst);
    check(kIdPierceWithinPart, u"Within part only", &p.PierceFirstPart, piercesFirst);
    check(kIdPierceRapid, u"Rapid pierces only", &p.PierceFirstRapid, [this, piercesFirst] {
        const CConfigData* config = doc_.Services().Config;
        return piercesFirst() && config && config->RapidPierce;
    });
    check(kIdPierceM0, u"Cycle Stop (M00) after pierces", &p.PierceFirstM0, piercesFirst);
    check(kIdIgnoreTabs, u"Ignore part tabs", &p.IgnoreTabs);
    check(kIdEtchFirst, u"Complete all etching before cutting", &p.EtchFirst, [&p] { return !p.PvcEtch; });
    // Grid pages must not get these two rows: kIdSlugCut has the same number as kIdGridCopies
    // (1760) and kIdEtchId the same as kIdGridSheetX (1762), so Row could not tell them apart.
    if (!grid) {
        check(kIdSlugCut, u"Auto slug cut up", &p.SlugCutParms.Status);
        check(kIdEtchId, u"Etch ID string", &p.EtchIDParms.Status);
    }
    check(kIdDivideSkeleton, u"Divide Skeleton", &p.DivideSkeleton);
    if (!grid)
        check(kIdDivideFirst, u"Divide before nesting", &p.DivideFirst, divide);
    check(kIdParallelX, u"Parallel to X axis", &p.ParXAxis, divide);
    // The limits cross over: cuts parallel to X are governed by a maximum Y dimension, and cuts
    // parallel to Y by a maximum X. Each needs Divide Skeleton as well as its own axis.
    length(kIdMaxY, u"Maximum Y dim:", &p.MaxY, [this, &p] { return DivideOn() && p.ParXAxis; });
    check(kIdParallelY, u"Parallel to Y axis", &p.ParYAxis, divide);
    length(kIdMaxX, u"Maximum X dim:", &p.MaxX, [this, &p] { return DivideOn() && p.ParYAxis; });
    length(kIdSheetEdge, u"Distance from sheet edge:", &p.SheetEdgeDist, divide);
    // The reference holds until the next row is added.
    CFormRow& partEdge = length(kIdPartEdge, u"Distance from part edge:", &p.PartEdgeDist, divide);
    partEdge.Range = FormRange::Exact;
    partEdge.Min = 0;
    partEdge.Max = kMaxPartEdgeDistance;
    check(kIdStartAtMin, u"Always start on Xmin, Ymin edges", &p.CutoffMinEdge, divide);
    check(kIdCreateRemnant, u"Create remnant ", &p.CreateRemnant, divide);
    length(kIdRemnantSize, u"Minimum size:", &p.MinRemnantSize, [this, &p] { return DivideOn() && p.CreateRemnant; });
    // The combo helper takes no enable rule, so it is set through the returned reference. That
    // must happen before another Add, which may reallocate rows_.
    CFormRow& sequencing = combo(kIdCutoffSequencing, u"Sequencing:", &p.SkeletonSeq,
                                 {u"Before parts", u"After parts, immediately", u"After parts, after cycle stop",
                                  grid ? u"After parts, after 2 pallet cycles" : u"After parts, after 2 M50s"});
    sequencing.Enabled = divide;
}

// Growing the vector can move the rows, so references from earlier calls become invalid. Only the
// constructor adds rows, so pointers handed out by Row stay good afterwards.
CFormRow& CCutSequencePageModel::Add(CFormRow row)
{
    rows_.push_back(std::move(row));
    return rows_.back();
}

// Returns the first match, or null when this kind of page lacks the control. Some ids are shared
// between the kinds, so on a grid page kIdSlugCut finds the copies row.
const CFormRow* CCutSequencePageModel::Row(int id) const
{
    for (const CFormRow& row : rows_)
        if (row.Id == id)
            return &row;
    return nullptr;
}

bool CCutSequencePageModel::DivideOn() const { return doc_.Nest().NestParms->DivideSkeleton != 0; }

// Plastic coating rules pierce ordering out. Otherwise the machine needs full feature control or
// the macro executor, and without a configuration the answer is false.
bool CCutSequencePageModel::PierceOrderingAllowed() const
{
    const CConfigData* config = doc_.Services().Config;
    return !doc_.Nest().NestParms->PvcEtch && config && (config->IsFullFeatureControl() || config->MacroExecutor);
}

// The slug and etch buttons are off on grid pages whatever the stored Status says. Ids not listed
// here, such as the grid's material list, count as enabled.
bool CCutSequencePageModel::ButtonEnabled(int id) const
{
    const CNestParms& p = *doc_.Nest().NestParms;
    switch (id) {
    case kIdPlasticSettings:
        return p.PvcEtch != 0;
    case kIdCutoffEdit:
        return DivideOn();
    case kIdSlugSettings:
        return kind_ == Kind::normal && p.SlugCutParms.Status != 0;
    case kIdEtchIdSettings:
        return kind_ == Kind::normal && p.EtchIDParms.Status != 0;
    default:
        return true;
    }
}

void CCutSequencePageModel::OnChanged(int id)
{
    CNest& nest = doc_.Nest();
    // The kind must be tested along with the id, because on a grid page 1762 is the sheet X field.
    // Switching the etch on marks the nest with 1, as TakeEtchId does for a moved etch, and
    // prepares the sheets; switching it off marks it with 0. The return avoids a second marking
    // below.
    if (kind_ == Kind::normal && id == kIdEtchId) {
        const int on = nest.NestParms->EtchIDParms.Status ? 1 : 0;
        doc_.MarkNestChanged(on);
        if (on)
            nest.PrepareSheets();
        return;
    }
    doc_.MarkNestChanged(0);
    switch (id) {
    case kIdDivideSkeleton:
        // Hooks may be unset, and calling an empty std::function throws.
        if (Hooks.RedrawDivisions)
            Hooks.RedrawDivisions();
        break;
    case kIdCutDirection:
    case kIdCutCorner:
    case kIdCutStyle:
    case kIdCutoffSequencing:
        // Cutoffs cut before the parts start the cut; the display and its animation change.
        nest.RefreshCutoffStartCut();
        if (Hooks.RedrawSequence)
            Hooks.RedrawSequence();
        break;
    default:
        break;
    }
}

void CCutSequencePageModel::OnEdited() { doc_.MarkNestChanged(0); }

void CCutSequencePageModel::OnSettingsChanged() { doc_.MarkNestChanged(0); }

void CCutSequencePageModel::TakeEtchId(const SheetEtchIdSettings& edited)
{
    CNest& nest = doc_.Nest();
    SheetEtchIdSettings& current = nest.NestParms->EtchIDParms;
    // Compared before the assignment below overwrites the old record. A height going from 0.5 to
    // 0.5005 differs by less than 0.001 and does not count as moved, but the new record is still
    // stored and the sheets prepared.
    const bool moved = edited.Location != current.Location ||
                       std::fabs(edited.Height - current.Height) > kEtchSizeTolerance ||
                       std::fabs(edited.Width - current.Width) > kEtchSizeTolerance;
    current = edited;
    doc_.MarkNestChanged(moved ? 1 : 0);
    nest.PrepareSheets();
}

bool CCutSequencePageModel::ChooseGridMaterial(const CString& material)
{
    CNest& nest = doc_.Nest();
    // The material is set first because the rule lookup gets only the nest, not the material. With
    // no configuration the material still changes and the nest is marked, but the result is false.
    nest.Material = material;
    bool applied = false;
    if (const CConfigData* config = doc_.Services().Config) {
        CDefaultSheetCutoffList rules(config->ConfigFolder);
        applied = ApplyDefaultCutoffRule(nest, rules);
    }
    doc_.MarkNestChanged(0);
    return applied;
}

// Without a configuration the nest's current material is the only choice, so the list still has an
// entry to show.
std::vector<CString> CCutSequencePageModel::MaterialChoices() const
{
    if (const CConfigData* config = doc_.Services().Config)
        return config->MaterialChoices(doc_.Nest().Material);
    return {doc_.Nest().Material};
}

CString CCutSequencePageModel::BuildOptionsSummary(const CNestParms& p, const CString (&processNames)[12])
{
    constexpr int slotCount = tarnex::part::kProcessSlotCount;
    // C++ keeps the sign of the dividend in %, so a negative process number needs the added
    // slotCount: -1 gives -1, then slotCount - 1, the last slot. The index stays inside
    // processNames only while kProcessSlotCount is at most 12.
    CString text = CString(u" ") + processNames[((p.SkeletonProc % slotCount) + slotCount) % slotCount];
    if (p.CutoffRampStatus)
        text += u"\n Ramped Start";
    if (p.CutoffRampEndStatus)
        text += u"\n Ramped End";
    // The M codes share one line, started only if at least one is on. Gas and antidive without
    // standoff give " M67 M130" on that line.
    if (p.CutoffOptionalGas || p.CutoffOptionalStandoff || p.CutoffAntidive) {
        text += u"\n";
        if (p.CutoffOptionalGas)
            text += u" M67";
        if (p.CutoffOptionalStandoff)
            text += u" M45";
        if (p.CutoffAntidive)
            text += u" M130";
    }
    return text;
}

CString CCutSequencePageModel::OptionsSummary() const
{
    // Stands in for a missing configuration. It is static and both branches are const lvalues, so
    // ProcessNames is passed by reference without copying a configuration.
    static const CConfigData defaults;
    const CConfigData* config = doc_.Services().Config;
    return BuildOptionsSummary(*doc_.Nest().NestParms, (config ? *config : defaults).ProcessNames);
}

} // namespace tarnex::nestui
