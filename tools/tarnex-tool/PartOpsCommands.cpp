// tarnex-tool commands that apply cutting technology to a part file and write a new one:
//   leads IN OUT LENGTH ANGLE [LEADOUT-LENGTH LEADOUT-ANGLE]   standard leads on every path
//   move-start IN OUT PATH DISTANCE     start moved along the path (backward when negative)
//   reverse IN OUT PATH                 cutting direction reversed, leads rebuilt
//   tabs IN OUT LENGTH NOMINAL MINIMUM  tabs by distance on every path
//   etch IN OUT TEXT X Y HEIGHT [ANGLE] etched text centred on (X, Y)
//   transform IN OUT DX DY ANGLE [MIRROR]   every path placed with the transform
//   offset IN OUT PATH DISTANCE         offset contours by the nesting engine
// PATH is "outline" or the index of a feature (0 first). The fonts are read from the folder in
// TARNEX_FONTS, else from the program's own fonts.
#include "part/Part.h"
#include "part/ops/EngineOffsetService.h"
#include "part/ops/PartOpsServices.h"
#include "part/ops/StrokeFont.h"
#include "part/ops/TabSettings.h"
#include "platform/Numbers.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"
#include "program/ProgramObjects.h"
#include "tools/tarnex-tool/FileKinds.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarnex::tool {
namespace {

struct Args {
    std::vector<std::string> v;
    bool Number(size_t i, double& out) const { return i < v.size() && ParseDouble(v[i], out); }
};

int Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return 2;
}

CPartFeature* PathOf(CPart& part, const std::string& which)
{
    if (which == "outline")
        return part.Outline.get();
    int64_t index = 0;
    if (!ParseInt(which, index) || index < 0)
        return nullptr;
    POSITION pos = part.Features.FindIndex(int(index));
    return pos ? part.Features.GetAt(pos) : nullptr;
}

void EveryPath(CPart& part, const auto& f)
{
    for (CPartFeature* p : part.Features)
        f(*p);
    if (part.Outline)
        f(*part.Outline);
}

int Run(const part::CPartServices& services, const std::string& command, const Args& a)
{
    const CString in(a.v[0]), out(a.v[1]);
    CPart part(services);
    part.SetDefaults();
    const int status = part.Load(in).status;
    if (status != kStatusSuccess)
        return Fail(a.v[0] + ": the part file could not be read.");
    double n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    if (command == "leads") {
        if (!a.Number(2, n1) || !a.Number(3, n2))
            return 1;
        const bool leadOut = a.v.size() == 6;
        if (leadOut && (!a.Number(4, n3) || !a.Number(5, n4)))
            return 1;
        EveryPath(part, [&](CPartFeature& f) {
            if (!f.QualifiesForLeads(services))
                return;
            f.ApplyLeadIn(services, n1, int(n2), kProcessFeed, 0);
            if (leadOut)
                f.ApplyLeadOut(services, float(n3), int(n4));
        });
        // A lead that would pierce the part is shortened or its path started where it fits.
        for (const CString& note : part.FitLeads())
            std::fprintf(stderr, "%s\n", note.ToUtf8().c_str());
    } else if (command == "move-start" || command == "reverse" || command == "offset") {
        CPartFeature* f = a.v.size() > 2 ? PathOf(part, a.v[2]) : nullptr;
        if (!f)
            return Fail("no such path in the part.");
        if (command == "reverse") {
            f->Reverse(services);
            f->RebuildLeads(services);
        } else if (!a.Number(3, n1)) {
            return 1;
        } else if (command == "move-start") {
            if (n1 > 0)
                f->MoveStartForward(n1);
            else if (n1 < 0)
                f->MoveStartBackward(-n1);
        } else {
            f->SetOffset(services, float(n1));
            if (!f->HasOffsetFeatures())
                return Fail("the offset gave no contour.");
        }
    } else if (command == "tabs") {
        CTabSettings props;
        if (!a.Number(2, n1) || !a.Number(3, n2) || !a.Number(4, n3))
            return 1;
        props.TabLength = float(n1);
        props.AutoTabNomDist = float(n2);
        props.AutoTabMinDist = float(n3);
        props.AutoTabPath = 2;
        part.ApplyAutoTabs(props);
    } else if (command == "etch") {
        double height = 0, angle = 0;
        if (a.v.size() < 6 || !a.Number(3, n1) || !a.Number(4, n2) || !a.Number(5, height))
            return 1;
        if (a.v.size() > 6 && !a.Number(6, angle))
            return 1;
        CTextEtchData t;
        t.Text = CString(a.v[2].c_str());
        t.CenterX = float(n1);
        t.CenterY = float(n2);
        t.Height = float(height);
        t.Angle = int(angle);
        const CPartFeature* f = part.AddTextFeature(t, 0);
        if (f->VectorList.IsEmpty())
            return Fail("no stroke font could be read.");
    } else if (command == "transform") {
        double angle = 0, mirror = 0;
        if (!a.Number(2, n1) || !a.Number(3, n2) || !a.Number(4, angle))
            return 1;
        if (a.v.size() > 5 && !a.Number(5, mirror))
            return 1;
        CTransform2D t;
        t.Set(1, n1, n2, angle, mirror != 0 ? 1 : 0);
        for (CTypedPtrList<CPartFeature>* list : {&part.PreProcessed, &part.Ignore, &part.Features})
            for (CPartFeature* f : *list)
                f->Transform(services, t);
        if (part.Outline) {
            part.Outline->Transform(services, t);
            part.UpdateSizeFromOutline();
        }
    } else {
        return -1;
    }
    if (part.WriteXmlDocument(out) != kStatusSuccess)
        return Fail(a.v[1] + ": the part file could not be written.");
    return 0;
}

} // namespace

// -1 when the command is none of these.
int RunPartOpsCommand(int argc, char** argv, program::CProgramObjects& program)
{
    // Each command with the counts of arguments it takes, IN and OUT included; anything else is
    // a wrong command line, not a value passed over.
    struct Shape {
        const char* name;
        int fewest, most;
    };
    static const Shape kCommands[] = {{"leads", 4, 6}, {"move-start", 4, 4}, {"reverse", 3, 3}, {"tabs", 5, 5},
                                      {"etch", 6, 7},  {"transform", 5, 6},  {"offset", 4, 4}};
    if (argc < 2)
        return -1;
    const std::string command = argv[1];
    const Shape* shape = nullptr;
    for (const Shape& c : kCommands)
        if (command == c.name)
            shape = &c;
    if (!shape)
        return -1;
    const int count = argc - 2;
    if (count < shape->fewest || count > shape->most || (command == "leads" && count == 5))
        return 1;
    Args a;
    for (int i = 2; i < argc; ++i)
        a.v.push_back(argv[i]);
    // Custom leads named by the part are fetched again when the part file is read.
    return Run(program.PartServices(), command, a);
}

} // namespace tarnex::tool
