// tarnex-tool dump engine FILE [KIND]: what the nesting engine reads from one of its input files
// (a part geometry text ".prf", a cluster ".cls", a group ".grp", a message file, a DXF drawing)
// or from a UNIFIED result file, as "key = value" lines in reading order. KIND (prf, cls, grp,
// msg, dxf, result) is taken from the extension when it is not given.

#include "engine/io/geometry/clusterFile.h"
#include "engine/io/geometry/dxfChain.h"
#include "engine/io/geometry/dxfFile.h"
#include "engine/io/geometry/groupFile.h"
#include "engine/io/geometry/prfFile.h"
#include "engine/io/text/ioLines.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"
#include "engine/io/text/kwReader.h"
#include "engine/io/text/msgFile.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace tarnex::tool {

namespace {

using namespace zorafit;

void line(const std::string& key, const std::string& value) { std::printf("%s = %s\n", key.c_str(), value.c_str()); }
// Nine decimals are always printed, so small differences between two readings of a geometry stay
// visible.
std::string num(double v) { return ioFormat("%.9lf", {v}); }
// With overloads for double and int only, a std::size_t argument would be ambiguous, which is why
// the indexes below are cast to int first.
std::string num(int v) { return std::to_string(v); }

// Type 0 prints four values and type 1 prints four and the sweep. Any other type is printed as a
// circle from its first three values, so a new entity type needs a branch of its own before the
// last return.
std::string entityText(const geomTreeEntity& e)
{
    if (e.type == 0)
        return "LINE " + num(e.v[0]) + " " + num(e.v[1]) + " " + num(e.v[2]) + " " + num(e.v[3]);
    if (e.type == 1)
        return "ARC " + num(e.v[0]) + " " + num(e.v[1]) + " " + num(e.v[2]) + " " + num(e.v[3]) + " " + num(e.sweep);
    return "CIRCLE " + num(e.v[0]) + " " + num(e.v[1]) + " " + num(e.v[2]);
}

// Groups, profiles and entities are numbered from 0 within their parent. "HOLES/0/PROFILE/1/2" is
// therefore the third entity of the second profile in the first hole group. The group's type is
// printed only under the key "QUALITY", which dumpPrf passes for the typed groups.
void listProfiles(const std::string& key, const std::vector<geomTreeGroup>& groups)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string gk = key + "/" + num(static_cast<int>(g));
        if (key == "QUALITY")
            line(gk + "/class", num(groups[g].type));
        for (std::size_t p = 0; p < groups[g].profiles.size(); ++p) {
            const geomTreeProfile& profile = groups[g].profiles[p];
            const std::string pk = gk + "/PROFILE/" + num(static_cast<int>(p));
            line(pk + "/cutter", num(profile.cutterDiameter));
            for (std::size_t i = 0; i < profile.entities.size(); ++i)
                line(pk + "/" + num(static_cast<int>(i)), entityText(profile.entities[i]));
        }
    }
}

void listLeads(const std::string& key, const std::vector<geomTreeLead>& leads)
{
    for (std::size_t l = 0; l < leads.size(); ++l) {
        const std::string lk = key + "/" + num(static_cast<int>(l));
        // The flag decides whether the lead has an angle. Printing "none" keeps a missing angle
        // apart from an angle of zero.
        line(lk + "/angle", leads[l].angleFlag ? num(leads[l].angle) : "none");
        line(lk + "/cutter", num(leads[l].cutterDiameter));
        for (std::size_t i = 0; i < leads[l].entities.size(); ++i)
            line(lk + "/" + num(static_cast<int>(i)), entityText(leads[l].entities[i]));
    }
}

int dumpPrf(const std::string& path)
{
    prfGeometry g;
    const int r = prfReadFile(path, g);
    // Status and line count are printed before the result is tested, so a failed read also shows
    // how many lines were read. The dump functions here return 2 for a file that could not be read
    // and 0 for success.
    line("status", num(r));
    line("lines", num(g.linesRead));
    if (r != prfRead)
        return 2;
    listProfiles("BOUNDARIES", g.tree.boundaryGroups);
    listProfiles("HOLES", g.tree.holeGroups);
    listProfiles("PUNCH", g.tree.punchGroups);
    listProfiles("QUALITY", g.tree.typedGroups);
    // Lead-ins and lead-outs of one lead group share its index and differ in the last part of the
    // key, such as "LEADENT/0/LEADIN" and "LEADENT/0/LEADOUT".
    for (std::size_t i = 0; i < g.tree.leadGroups.size(); ++i) {
        listLeads("LEADENT/" + num(static_cast<int>(i)) + "/LEADIN", g.tree.leadGroups[i].leadIns);
        listLeads("LEADENT/" + num(static_cast<int>(i)) + "/LEADOUT", g.tree.leadGroups[i].leadOuts);
    }
    line("entities", num(g.entityCount));
    return 0;
}

int dumpCls(const std::string& path)
{
    clusterFile c;
    const int r = clusterFileRead(path, c);
    line("status", num(r));
    if (r != clusterRead)
        return 2;
    for (std::size_t m = 0; m < c.members.size(); ++m) {
        const std::string mk = "member/" + num(static_cast<int>(m));
        line(mk + "/name", c.members[m].name);
        for (std::size_t k = 0; k < c.members[m].placements.size(); ++k) {
            const clusterPlacement& p = c.members[m].placements[k];
            line(mk + "/" + num(static_cast<int>(k)),
                 num(p.x) + " " + num(p.y) + " " + num(p.angle) + " mirror " + num(p.mirror));
        }
    }
    line("unified", num(c.unifiedGeometry));
    for (std::size_t b = 0; b < c.leadBlocks.size(); ++b) {
        // The pairs hold pointers to the two lists, so one loop body serves both without copying
        // them.
        for (const auto& [name, leads] :
             {std::pair{"LEADIN", &c.leadBlocks[b].leadIns}, std::pair{"LEADOUT", &c.leadBlocks[b].leadOuts}}) {
            // A cluster file has its own lead type, so each lead is copied into a geomTreeLead and
            // listLeads can print it as it does for a part. The values are matched by position:
            // the order in the braces must follow the fields of geomTreeLead.
            std::vector<geomTreeLead> asLeads;
            for (const clusterLead& l : *leads)
                asLeads.push_back({l.kind, l.cutterDiameter, l.angle, l.entities});
            listLeads("LEADENTS/" + num(static_cast<int>(b)) + "/" + name, asLeads);
        }
    }
    return 0;
}

int dumpGrp(const std::string& path)
{
    groupFile g;
    const int r = groupFileRead(path, g);
    line("status", num(r));
    if (r != groupRead)
        return 2;
    for (std::size_t m = 0; m < g.members.size(); ++m)
        line("member/" + num(static_cast<int>(m)),
             g.members[m].name + " quantity " + num(g.members[m].quantity) + " flag " + num(g.members[m].flag));
    return 0;
}

int reportToStderr(int number, int, int, const char* text)
{
    // A null text is printed as an empty one, because passing null to "%s" is undefined.
    std::fprintf(stderr, "%d: %s\n", number, text ? text : "");
    return 1;
}

// Every text of a message file with the identifier and type it goes with; the selected language
// is the first LANGUAGE group's, else ENGLISH.
int dumpMsg(const std::string& path)
{
    kwReader reader;
    // The report function is set before the file is opened, so it is in place for whatever the
    // reader has to report from then on.
    reader.setReport(reportToStderr);
    if (!reader.open(path)) {
        line("status", "not opened");
        return 2;
    }
    // The counter runs through all texts of the file, across languages, because the lambda holds
    // it by reference.
    int n = 0;
    msgReadTexts(reader, [&](int identifier, int type, const std::string& language, const std::string& text) {
        line("text/" + num(n++) + "/" + language, num(identifier) + " type " + num(type) + " " + text);
    });
    // The language is asked for after the texts were read, since a LANGUAGE group in the file
    // decides it.
    line("language", msgLanguage().empty() ? "ENGLISH" : msgLanguage());
    // The status comes last here, unlike in the other dumps: texts are printed while reading, so
    // those before a failure are already in the output.
    line("status", reader.failed() ? "failed at line " + num(reader.lineNumber()) : "read");
    return reader.failed() ? 2 : 0;
}

// The groups of a UNIFIED result file: every leaf group's value under the path of
// the groups around it, numbered in order.
int dumpGroups(const std::string& path)
{
    const std::optional<std::string> text = ioReadWholeFile(path);
    if (!text) {
        line("status", "not opened");
        return 2;
    }
    // One entry for each group that is still open. `seen` counts the words of its direct children,
    // so numbering starts again inside each group.
    struct open {
        std::string key;
        std::string value;
        bool hasChildren = false;
        std::map<std::string, int> seen;
    };
    // The bottom entry stands for the file itself. It has an empty key, counts the outermost
    // groups and is never popped, so a stack of size 1 means that no group is open.
    std::vector<open> stack{{"", "", false, {}}};
    const std::string& t = *text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '(') {
            std::size_t j = i + 1;
            while (j < t.size() && (t[j] == ' ' || t[j] == '\t'))
                ++j;
            std::size_t k = j;
            while (k < t.size() && t[k] != ' ' && t[k] != '\t' && t[k] != '\n' && t[k] != '(' && t[k] != ')')
                ++k;
            std::string word = t.substr(j, k - j);
            stack.back().hasChildren = true;
            // For "(A (B 1) (B 2))" the words give the keys "A/1", "A/1/B/1" and "A/1/B/2". The
            // output is "A/1/B/1 = 1" and "A/1/B/2 = 2"; A itself has children and prints nothing.
            const int n = stack.back().seen[word]++;
            std::string key = stack.back().key.empty() ? word : stack.back().key + "/" + word;
            key += "/" + std::to_string(n + 1);
            stack.push_back({key, "", false, {}});
            // The loop's own increment then lands on the character that ended the word, so a
            // bracket directly after the word is still handled. As k is at least i + 1, the scan
            // never moves back.
            i = k - 1;
        } else if (c == ')') {
            // A close bracket with only the bottom entry left has no partner. The byte in the
            // message counts from 0.
            if (stack.size() == 1) {
                line("status", "close bracket at byte " + std::to_string(i));
                return 2;
            }
            // The entry is copied because pop_back would destroy the one a reference points to.
            open done = stack.back();
            stack.pop_back();
            // Only a group without inner groups prints a value; text standing beside inner groups
            // is dropped.
            if (!done.hasChildren) {
                std::string v = done.value;
                while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
                    v.erase(v.begin());
                while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n'))
                    v.pop_back();
                line(done.key, v);
            }
        } else if (stack.size() > 1) {
            // A line break inside a value becomes a space, so each value fits on one output line.
            // Text outside all groups is ignored.
            stack.back().value += c == '\n' ? ' ' : c;
        }
    }
    // Groups left open mean that the file ended early. The leaves closed before that point have
    // been printed already.
    if (stack.size() != 1) {
        line("status", "premature end");
        return 2;
    }
    return 0;
}

int dumpDxf(const std::string& path)
{
    dxfDrawing d;
    const int r = dxfReadFile(path, d);
    line("status", num(r));
    if (r != dxfReadOk)
        return 2;
    line("quality layers", d.qualityLayersSeen ? "yes" : "no");
    int rc = 0;
    for (int category : d.presentCategories()) {
        // Chaining works on a copy, so the drawing keeps its entities as they were read.
        std::vector<dxfEntity> list = d.categories[static_cast<std::size_t>(category)];
        const std::string ck = "category/" + num(category);
        line(ck + "/entities", num(static_cast<int>(list.size())));
        dxfLoops loops;
        // A category that cannot be chained sets the result to 2 but does not stop the others from
        // being listed.
        if (dxfChainLoops(list, loops) != dxfChained) {
            line(ck + "/chaining", "ambiguous");
            rc = 2;
            continue;
        }
        int n = 0;
        // Closed loops come first and the number runs on into the open ones: with two closed loops
        // and one open, the open one is "loop/2". The pointers are kept so that the label can be
        // chosen by comparing addresses.
        for (const auto* table : {&loops.closed, &loops.open})
            for (const auto& chain : *table)
                line(ck + "/loop/" + num(n++), std::string(table == &loops.closed ? "closed" : "open") + " entities " +
                                                   num(static_cast<int>(chain.size())) + " area " +
                                                   num(std::fabs(dxfLoopArea(chain))));
    }
    return rc;
}

} // namespace

int EngineDumpCommand(int argc, char** argv)
{
    // The count includes the program name, "dump" and "engine", so 4 means a file alone and 5 a
    // file with a kind. The result 1 stands for wrong usage, while 2 comes from the dump
    // functions.
    if (argc < 4 || argc > 5)
        return 1;
    const std::string path = argv[3];
    std::string kind = argc == 5 ? argv[4] : "";
    // A kind given on the command line wins over the extension, and an empty one counts as not
    // given. Extensions are compared in upper case, and one that is not in the list is read as a
    // message file.
    if (kind.empty()) {
        const std::string e = ioUpperExtension(path);
        kind = e == ".PRF"   ? "prf"
               : e == ".CLS" ? "cls"
               : e == ".GRP" ? "grp"
               : e == ".DXF" ? "dxf"
               : e == ".NOP" ? "result"
                             : "msg";
    }
    line("kind", kind);
    if (kind == "prf")
        return dumpPrf(path);
    if (kind == "cls")
        return dumpCls(path);
    if (kind == "grp")
        return dumpGrp(path);
    if (kind == "dxf")
        return dumpDxf(path);
    if (kind == "msg")
        return dumpMsg(path);
    if (kind == "result")
        return dumpGroups(path);
    // Only a kind typed by the user can get here, since each kind derived from an extension is
    // handled above. The "kind" line has been printed by then.
    return 1;
}

} // namespace tarnex::tool
