/*
 * Turns the default part properties of each process entry into the texts of a table, one row per
 * entry, in a screen form and a PDF form, with a row colour taken from the material name. The
 * writer fixes the unit factor, the decimals and the features of the control once, and Cells then
 * runs twice for each entry. Cells and titles are matched by position alone, so the order of the
 * pushes in Cells and the order of both title lists have to change together.
 */
#include "process/editor/PartPropsCells.h"

#include "common/Grain.h"
#include "common/MachineKind.h"
#include "config/ConfigData.h"
#include "config/DefaultPartProps.h"
#include "config/ProcParmEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarnex::process {

namespace {

CString YesNo(int flag) { return flag ? CString(u"Yes") : CString(u"No"); }

CString Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return CString(text);
}

class CCellWriter {
public:
    // Lengths are held in inches: 0.25 prints as "0.250" with factor 1 and three decimals, or as
    // "6.35" with factor 25.4 and two.
    CCellWriter(const CConfigData& config, bool inches)
        : config_(config), f_(inches ? 1.0 : 25.4), d_(inches ? 3 : 2),
          fullFeature_(IsMachine(config.MachineType, MachineKind::RV10_160i) || config.IsFullFeatureControl()),
          arcTolerance_(!config.IsRV70OrKVFiberControl())
    {}

    // A column that does not apply to the machine keeps its place with an empty title, and Cells
    // pushes an empty text for it, so the columns after it do not shift.
    std::vector<CString> Headers() const
    {
        return {u"Material - Process",
                u"Interior Lead In",
                u"Interior Lead Out",
                u"Exterior Lead In",
                u"Exterior Lead Out",
                u"Exact Stop",
                u"Optional\nGas",
                u"Ramped Start",
                u"Ramped End",
                u"Corner Ramp",
                u"Start of Cut",
                u"Optional\nStandoff",
                u"Rotation Angle",
                u"Z-Axis Servo Hold",
                fullFeature_ ? u"Antidive\nDisabled" : u"",
                u"Corner Radius",
                u"Corner\nLoop",
                IsMachine(config_.MachineType, MachineKind::RV10_160i) ? u"Dynamic Assist Gas" : u"",
                arcTolerance_ ? u"Arc Tolerance" : u"",
                u"Allow Mirror",
                u"Auto Pair",
                u"Common Line",
                u"Interior CCW",
                u"Exterior CCW",
                u"Grain Direction",
                u"Auto Tab",
                u"Layers"};
    }
    // These titles do not depend on the machine. Dynamic Assist Gas has no column here, which
    // makes 26 against 27 on screen.
    static std::vector<CString> PdfHeaders()
    {
        return {u"Process",       u"Int Lead In",       u"Int Lead Out",   u"Ext Lead In",       u"Ext Lead Out",
                u"Exact Stop",    u"Optional Gas",      u"Ramped Start",   u"Ramped End",        u"Corner Ramp",
                u"Start of Cut",  u"Optional Standoff", u"Rotation Angle", u"Z-Axis Servo Hold", u"Antidive Disabled",
                u"Corner Radius", u"Corner Loop",       u"Arc Tolerance",  u"Allow Mirror",      u"Auto Pair",
                u"Common Line",   u"Interior CCW",      u"Exterior CCW",   u"Grain Direction",   u"Auto Tab",
                u"Layers"};
    }

    // The cells of one entry; `pdf` gives the PDF's own forms of a few texts.
    std::vector<CString> Cells(const CProcParmEntry& e, bool pdf) const
    {
        // Props is followed without a test, so each entry has to come with its properties.
        const CDefaultPartProps& p = *e.Props;
        std::vector<CString> c;
        c.push_back(e.Material + CString(pdf ? u" \n" : u" ") + ProcessName(e.Process));
        for (const CDefaultLead* lead : {&p.ActiveInternalLead(), &p.ActiveExternalLead()}) {
            c.push_back(LeadIn(*lead, pdf));
            c.push_back(LeadOut(*lead, pdf));
        }
        if (!p.ExactStopStatus)
            c.push_back(u"No");
        else if (p.ExactStopUseMaxAngle)
            c.push_back(CString::Formatted(u"Yes MaxAngle=%i\u00b0", p.ExactStopMaxAngle));
        else
            c.push_back(u"Yes");
        // The dwell is a time and takes no unit factor: 0.5 gives "0.500 dwell" in inches and
        // millimetres alike.
        if (!p.OptGasStatus)
            c.push_back(u"No");
        else if (p.OptGasDwell)
            c.push_back(CString(pdf ? u"Yes " : u"Yes\n") + Fixed(p.OptGasTime, 3) + CString(u" dwell"));
        else
            c.push_back(u"Yes");
        c.push_back(p.RampedStartStatus ? Ramp(u"", p.RampedStart) : CString(u"No"));
        c.push_back(p.RampedEndStatus ? Ramp(u"", p.RampedEnd) : CString(u"No"));
        if (!p.CornerRampStatus) {
            c.push_back(u"No");
        } else {
            CString text;
            if (p.CornerRampUseMaxAngle)
                text = CString::Formatted(u"MaxAngle=%i\u00b0\n", p.CornerRampMaxAngle);
            // Each ramp takes two lines, so with a maximum angle the cell has five.
            c.push_back(text + Ramp(u"In: ", p.RampIn) + CString(u"\n") + Ramp(u"Out: ", p.RampOut));
        }
        // Value 1 asks for the type of control itself and not for fullFeature_, which is also set
        // on the RV10_160i. Values other than 0 and 1 print as G84T2.
        c.push_back(p.StartOfCut == 0   ? CString(u"G84")
                    : p.StartOfCut == 1 ? CString(config_.IsFullFeatureControl() ? u"G85" : u"G84T3")
                                        : CString(u"G84T2"));
        c.push_back(YesNo(p.OptStandoff));
        static constexpr int kAngles[] = {360, 5, 10, 30, 45, 60, 90, 120, 180};
        // The stored number is an index, not an angle: 0 gives 360 and 3 gives 30. The clamp keeps
        // the read inside the array, so -1 prints as 360 and 12 as 180.
        c.push_back(CString::Formatted(u"%i\u00b0", kAngles[std::clamp(p.RotationIndex, 0, 8)]));
        // Two flags make up the text: with neither set it is "M36 after pierce", with both "M38
        // after leadin".
        if (!p.ZHoldStatus)
            c.push_back(u"No");
        else
            c.push_back(CString(p.ZHoldM38 ? u"M38" : u"M36") +
                        CString(p.ZHoldLeadin ? u" after leadin" : u" after pierce"));
        c.push_back(fullFeature_ ? YesNo(p.AntidiveDisable) : CString());
        c.push_back(p.CornerRadiusStatus
                        ? CString(u"Radius=") + Length(p.CornerRadius) +
                              CString::Formatted(u" MaxAngle=%i\u00b0 MinLength=", p.CornerRadiusMaxAngle) +
                              Length(p.CornerRadiusMinLength)
                        : CString(u"No"));
        c.push_back(p.CornerLoop ? CString(u"Radius=") + Length(p.CLRadius) +
                                       CString::Formatted(u" MaxAngle=%i\u00b0", p.CLAngle)
                                 : CString(u"No"));
        // Skipped altogether for the PDF, whose titles have no such column; even an empty text
        // here would put the later cells under the wrong titles.
        if (!pdf)
            c.push_back(IsMachine(config_.MachineType, MachineKind::RV10_160i) ? YesNo(p.DynamicGas) : CString());
        // One decimal more than a length: 0.005 in. prints as "0.0050", or as "0.127" in
        // millimetres.
        c.push_back(arcTolerance_ ? Fixed(p.ArcTolerance * f_, d_ + 1) : CString());
        c.push_back(YesNo(p.MirrorImage));
        c.push_back(YesNo(p.AutoPair));
        c.push_back(YesNo(p.CommonLine));
        c.push_back(YesNo(p.IntCCW));
        c.push_back(YesNo(p.ExtCCW));
        c.push_back(p.Grain == kGrainAlongX   ? CString(u"X")
                    : p.Grain == kGrainAlongY ? CString(u"Y")
                                              : CString(u"None"));
        c.push_back(AutoTab(p, pdf));
        c.push_back(Layers(p));
        return c;
    }

    // Numbers 0 to 11 have a name; any other gives an empty text instead of reading beyond the
    // names.
    CString ProcessName(int index) const { return index >= 0 && index < 12 ? config_.ProcessNames[index] : CString(); }

private:
    // A custom lead shows its file's name: what follows the last separator, unless the path's
    // only separator is its first character.
    static CString CustomName(const CString& path)
    {
        // Either kind of separator counts, whichever comes last: "leads\in/c1" gives "c1". Without
        // one the path is returned whole.
        const int at = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
        return at > 0 ? path.Mid(at + 1) : path;
    }
    CString Length(double inches) const { return Fixed(inches * f_, d_); }
    CString LeadIn(const CDefaultLead& l, bool pdf) const
    {
        if (l.LICustom)
            return CustomName(l.LIName);
        // Mode 1 is a percentage and prints as stored. Any other mode is a rate based on inches,
        // scaled and rounded to a whole number: 33 becomes 838.2 in millimetres and prints as 838.
        const CString feed = l.LIFeedMode == 1 ? CString::Formatted(u"%i%%", l.LIFeed)
                                               : CString::Formatted(u"%i", int(l.LIFeed * f_ + 0.5));
        CString text = CString(u"Len=") + Length(l.LILength) +
                       CString::Formatted(pdf ? u" %i\u00b0 Feedrate:" : u"   %i\u00b0\nFeedrate:", l.LIAngle) + feed;
        if (l.LIExactStop)
            text += CString(u"\nExact Stop");
        return text;
    }
    CString LeadOut(const CDefaultLead& l, bool pdf) const
    {
        if (l.LOCustom)
            return CustomName(l.LOName);
        // A length of practically zero leaves the cell blank. Custom leads have returned before
        // this, so their length plays no part.
        if (std::fabs(l.LOLength) < 0.0001f)
            return {};
        return CString(u"Len=") + Length(l.LOLength) +
               CString::Formatted(pdf ? u" ;%i\u00b0" : u"   %i\u00b0", l.LOAngle);
    }
    // Three segments of 30, 60 and 90 percent over 0.5 in. give "3 segs len=0.500" and, on the
    // next line, "30%,60%,90%". With FeedrateUnits set the values are rates, scaled by the unit
    // factor and rounded.
    CString Ramp(const char16_t* prefix, const CRampSEData& r) const
    {
        CString text = CString(prefix) + CString::Formatted(u"%i segs len=", int(r.NumSegments)) + Length(r.Length) +
                       CString(u"\n");
        // GetValue counts segments from 1. The clamp holds the loop to kMaxSegments, while the
        // text above shows the count as stored.
        const int n = std::clamp(int(r.NumSegments), 0, CRampSEData::kMaxSegments);
        for (int i = 1; i <= n; ++i) {
            if (i > 1)
                text += CString(u",");
            const int v = r.GetValue(i);
            text += r.FeedrateUnits ? CString::Formatted(u"%i", int(v * f_ + 0.5)) : CString::Formatted(u"%i%%", v);
        }
        return text;
    }
    CString AutoTab(const CDefaultPartProps& p, bool pdf) const
    {
        if (!p.AutoTab)
            return u"No";
        CString text = p.AutoTabPath == 0   ? CString(u"Paths: External\n")
                       : p.AutoTabPath == 1 ? CString(u"Paths: Internal\n")
                                            : CString(u"Paths: All\n");
        // A nonzero type shows only the direction; the two distances are printed for type 0 alone.
        if (p.AutoTabType)
            text += p.AutoTabDirection == 0   ? CString(u"X direction")
                    : p.AutoTabDirection == 1 ? CString(u"Y direction")
                                              : CString(u"Both directions");
        else
            text += CString(u"Nom Dist=") + Length(p.AutoTabNomDist) + CString(pdf ? u" \nMin Dist=" : u"\nMin Dist=") +
                    Length(p.AutoTabMinDist);
        return text;
    }
    CString Layers(const CDefaultPartProps& p) const
    {
        CString text;
        bool first = true;
        for (const CLayerItem* layer : p.Layers) {
            if (!first)
                text += CString(u"\n");
            first = false;
            text += layer->Name + CString(u":");
            // 12 and 13 are fixed choices that follow the named processes. A number outside 0 to
            // 13 leaves just the layer name and its colon.
            if (layer->Process >= 0 && layer->Process < 12)
                text += ProcessName(layer->Process);
            else if (layer->Process == 12)
                text += CString(u"Don't convert");
            else if (layer->Process == 13)
                text += CString(u"Preprocessed");
        }
        return text;
    }

    const CConfigData& config_;
    double f_;
    int d_;
    bool fullFeature_;
    bool arcTolerance_;
};

// Only the first letter counts, in either case: "mild" and "M1" both give powderblue. An empty
// name or another first character falls to whitesmoke.
CString RowColour(const CString& name)
{
    const char16_t first = name.IsEmpty() ? u'\0' : name[0];
    const char16_t upper = first >= u'a' && first <= u'z' ? char16_t(first - u'a' + u'A') : first;
    switch (upper) {
    case u'A':
        return u"navajowhite";
    case u'M':
        return u"powderblue";
    case u'S':
        return u"palegreen";
    default:
        return u"whitesmoke";
    }
}

} // namespace

CPartPropsCells BuildPartPropsCells(const std::vector<CProcParmEntry*>& entries, const CConfigData& config, bool inches)
{
    const CCellWriter writer(config, inches);
    CPartPropsCells cells;
    cells.Headers = writer.Headers();
    cells.PdfHeaders = CCellWriter::PdfHeaders();
    cells.Rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CProcParmEntry& e = *entries[i];
        CPartPropsRow row;
        // The key is the index in the vector passed in, so it finds the entry again only while
        // that order is unchanged.
        row.Key = int(i);
        row.Colour = RowColour(e.Material);
        row.Cells = writer.Cells(e, false);
        row.PdfCells = writer.Cells(e, true);
        cells.Rows.push_back(std::move(row));
    }
    return cells;
}

} // namespace tarnex::process
