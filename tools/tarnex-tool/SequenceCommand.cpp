// tarnex-tool sequence IN OUT [--sections N] [--svg FILE]: feature avoidance on a part file, or
// the cut sequence and common-line groups of every layout of a nest file, written to OUT.

#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "partedit/sequencing/CommonLines.h"
#include "partedit/sequencing/FeatureAvoidSequencer.h"
#include "partedit/sequencing/NestLevel.h"
#include "platform/Path.h"
#include "platform/StatusCodes.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/ToolFiles.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

using namespace tarnex;
using namespace tarnex::sequencing;

namespace {

// The strings point into argv and are not owned. A null svg means that no drawing is wanted, and 0
// sections means that the configured number is used.
struct Options {
    const char* in = nullptr;
    const char* out = nullptr;
    const char* svg = nullptr;
    int sections = 0;
};

// Only the text is lowered, so the tail must be passed in lower case. The cast matters: tolower is
// undefined for negative values, which a plain char can give for bytes above 127.
bool EndsWithNoCase(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i])
            return false;
    return true;
}

// The cut order drawn for review: contours in grey, rapid moves in red with their numbers.
bool WriteSvg(const char* path, const CPart& part)
{
    std::ostringstream out;
    // The extra 2 is a margin of 1 on each side.
    const double w = part.MaxX - part.MinX + 2, h = part.MaxY - part.MinY + 2;
    char buf[256];
    // SVG counts Y downwards, so the group is mirrored and the view starts at the negated top. For
    // a part from Y 0 to 5 the view starts at -6 and is 7 high, which covers -6 to 1.
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%.4f %.4f %.4f %.4f\">\n"
                  "<g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"0.02\">\n",
                  part.MinX - 1.0, -(part.MaxY + 1.0), w, h);
    out << buf;
    // Each element is drawn as a straight line to its X and Y, so an arc appears as its chord.
    auto contour = [&](const CPartFeature& f, const char* colour) {
        std::snprintf(buf, sizeof buf, "<path stroke=\"%s\" d=\"M %.4f %.4f", colour, f.X, f.Y);
        out << buf;
        for (const CVector* v : f.VectorList) {
            std::snprintf(buf, sizeof buf, " L %.4f %.4f", v->X, v->Y);
            out << buf;
        }
        out << "\"/>\n";
    };
    if (part.Outline)
        contour(*part.Outline, "black");
    // The first rapid starts at the origin; after that these hold the point where the previous
    // feature's cut ended.
    float x = 0, y = 0;
    int n = 0;
    for (const CPartFeature* f : part.Features) {
        contour(*f, "grey");
        // The text is mirrored a second time to stand upright, so its Y is negated to land on the
        // lead-in start: under both mirrors a start at Y 3 is written as -3 and shows at the same
        // place as the line's end.
        std::snprintf(
            buf, sizeof buf,
            "<line stroke=\"red\" x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\"/>\n"
            "<text transform=\"scale(1,-1)\" x=\"%.4f\" y=\"%.4f\" font-size=\"0.3\" fill=\"red\">%d</text>\n",
            x, y, f->Lead.LeadInStartX, f->Lead.LeadInStartY, f->Lead.LeadInStartX, -f->Lead.LeadInStartY, ++n);
        out << buf;
        // Moves the start of the next rapid to the end of this cut, so it has to come after the
        // line is drawn.
        f->GetCutEndPoint(part.Services(), x, y, false);
    }
    out << "</g>\n</svg>\n";
    return tarnex::tool::WriteOutputFile(path, out.str());
}

// Sequences one part, fits its leads, measures the result and saves it. The sequencer's status is
// printed but does not stop the run; only a failed read or write gives 2.
int SequencePartFile(const Options& o, const CSequencerSettings& settings, const part::CPartServices& services)
{
    CPart part(services);
    if (part.Load(CString(o.in)).status != kStatusSuccess) {
        std::fprintf(stderr, "%s: the part file could not be read.\n", o.in);
        return 2;
    }
    const int sections = o.sections > 0 ? o.sections : settings.Sections;
    CFeatureAvoidSequencer seq(settings, services);
    const int status = seq.SequencePart(part, true, sections, false, 0);
    // The leads the sequence moved keep off the part.
    for (const CString& note : part.FitLeads())
        std::fprintf(stderr, "%s\n", note.ToUtf8().c_str());
    // The final order measured as it stands in the part.
    CFeatureAvoidSequencer measure(settings, services);
    // Measuring comes after the leads were fitted, so the blocked rapids and the length belong to
    // the part that is saved. The strategy and the sections still come from the sequencer that did
    // the work.
    measure.Begin(part);
    std::printf("status = %d\nstrategy = %d\nsections = %d\nblocked rapids = %d\nrapid length = %.4f\n", status,
                seq.LastStrategy(), seq.LastSections(), measure.CountBlockedRapids(true),
                double(measure.TotalRapidLength()));
    if (part.Save(CString(o.out)) != kStatusSuccess) {
        std::fprintf(stderr, "%s: the part file could not be written.\n", o.out);
        return 2;
    }
    // Without a drawing the result is 0; with one it is 2 only if writing it failed. The part is
    // already saved by then.
    return o.svg && !WriteSvg(o.svg, part) ? 2 : 0;
}

// How many placed parts contain the instance.
int LevelOf(const CNest& nest, const CNestLayout& layout, const CInstanceList& list, CPartInstance& inst)
{
    CNestedPart inner(nest.FindPart(list.Part), &inst);
    int depth = 0;
    for (const CInstanceList* l : layout.InstanceLists)
        for (CPartInstance* other : l->Instances)
            if (CNestedPart(nest.FindPart(l->Part), other).IsInsideOf(inner))
                ++depth;
    return depth;
}

// Sequences the whole nest first, then prints each layout's cut order and common-line groups, and
// saves last. The listing therefore appears even if the output cannot be written.
int SequenceNestFile(const Options& o, const CSequencerSettings& settings, program::CProgramObjects& program)
{
    nest::CNestServices services;
    services.Config = &program.Config();
    services.Settings = &program.Settings();
    services.PartServices = &program.PartServices();
    CNest nest(services);
    if (nest.Load(CString(o.in)).status != kStatusSuccess) {
        std::fprintf(stderr, "%s: the nest file could not be read.\n", o.in);
        return 2;
    }
    nest.SilentRun = 1;
    nest.SequenceValid = 1;
    CFeatureAvoidSequencer seq(settings, program.PartServices());
    seq.SequenceNest(nest);
    int k = 0;
    for (CNestLayout* layout : nest.LayoutList) {
        std::printf("layout %d: %d parts\n", ++k, layout->CountInstances());
        const int n = layout->CountInstances();
        // Sequence numbers start at 1. A number that no instance holds is passed over, so a gap
        // does not end the listing.
        for (int i = 1; i <= n; ++i) {
            CPartInstance* inst = GetInstanceBySequence(*layout, i);
            if (!inst)
                continue;
            CInstanceList* list = nullptr;
            // Also hands back the list that owns the instance, which gives the part's name. If
            // none is found the pointer stays null, and "?" and level 0 are printed.
            layout->FindInstanceById(inst->Id, &list);
            std::printf("  %d: id %d %s level %d\n", i, inst->Id, list ? list->Part.ToUtf8().c_str() : "?",
                        list ? LevelOf(nest, *layout, *list, *inst) : 0);
        }
        // A layout may have no groups at all, in which case nothing more is printed for it.
        if (const CCommonLineGroupList* groups = CommonLineGroupsOf(*layout)) {
            int g = 0;
            for (const auto& group : groups->Groups) {
                double pieces = 0, outlines = 0, shared = 0;
                std::printf("  group %d:", ++g);
                // Members count from 1, and the null returned past the last one ends the loop.
                for (int m = 1; CCLSubPart* member = CommonLineListGetAt(*group, m); ++m) {
                    std::printf(" id %d", member->Instance->Id);
                    for (CPartFeature* p : member->Pieces) {
                        // The length has to be computed before it is read; the outline below is
                        // treated the same way.
                        p->ComputeCutLength();
                        pieces += p->CutLength();
                    }
                    if (member->Part && member->Part->Outline) {
                        member->Part->Outline->ComputeCutLength();
                        outlines += member->Part->Outline->CutLength();
                    }
                }
                // Each common line is added once, however many members touch it.
                for (const auto& line : group->Lines)
                    shared += line->Length;
                std::printf("; pieces %.4f, outlines %.4f, shared %.4f\n", pieces, outlines, shared);
            }
            // A common-line failure is reported for its layout only; the other layouts are still
            // listed and the nest is still saved.
            if (groups->Status != kStatusSuccess)
                std::printf("  common lines: %s\n", groups->Error.ToUtf8().c_str());
        }
    }
    std::printf("blocked rapids = %d\n", seq.NestBlockedRapids());
    if (nest.Save(CString(o.out)) != kStatusSuccess) {
        std::fprintf(stderr, "%s: the nest file could not be written.\n", o.out);
        return 2;
    }
    return 0;
}

} // namespace

namespace tarnex::tool {

// -1 when the command is not "sequence", 1 on wrong use.
int RunSequenceCommand(int argc, char** argv, program::CProgramObjects& program)
{
    if (argc < 2 || std::strcmp(argv[1], "sequence") != 0)
        return -1;
    Options o;
    // Counts the file names seen so far. The increments in the conditions below are always true
    // and only advance it: for "a.nst b.nst" the first goes to the input and the second to the
    // output, and a third name is wrong use.
    int free = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sections") == 0 && i + 1 < argc)
            o.sections = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--svg") == 0 && i + 1 < argc)
            o.svg = argv[++i];
        else if (free == 0 && ++free)
            o.in = argv[i];
        else if (free == 1 && ++free)
            o.out = argv[i];
        else
            return 1;
    }
    // Both names are required; 0 sections passes and leaves the number to the settings, and 150 is
    // the highest accepted.
    if (!o.in || !o.out || o.sections < 0 || o.sections > 150)
        return 1;
    const CSequencerSettings settings = SequencerSettingsFrom(program.Config());
    const std::string in(o.in);
    // These two extensions go the nest way, in upper or lower case; any other file is loaded as a
    // part.
    if (EndsWithNoCase(in, ".nst") || EndsWithNoCase(in, ".grd"))
        return SequenceNestFile(o, settings, program);
    return SequencePartFile(o, settings, program.PartServices());
}

} // namespace tarnex::tool
