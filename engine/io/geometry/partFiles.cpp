/*
 * Resolves part file names against a list of folders, adds the parts of a group through
 * NAddGroupMember, and feeds a cluster's leads into the drawing calls. A group file is read whole,
 * then its members are resolved and added one after the other in file order. Cluster leads go out
 * between NDwgClusterGeomStart and NDwgClusterGeomEnd. In both paths 1 means success, and the
 * first other answer stops the work.
 */
#include "engine/io/geometry/partFiles.h"

#include "engine/api/zorafit.h"
#include "engine/io/text/ioNumber.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

namespace {

bool hasGeometryExtension(const std::string& name)
{
    const std::string e = ioUpperExtension(name);
    return e == ".PRF" || e == ".DXF" || e == ".GEO";
}

// An empty list answers 1; an entity type other than 0, 1 or 2 answers 0, after the entities ahead
// of it have been fed.
int feedLeadEntities(const std::vector<geomTreeEntity>& entities)
{
    int result = 1;
    for (const geomTreeEntity& e : entities) {
        if (e.type == 0) result = NDwgAddLine(e.v[0], e.v[1], e.v[2], e.v[3]);
        else if (e.type == 1) result = NDwgAddArc(e.v[0], e.v[1], e.v[2], e.v[3], e.sweep);
        else if (e.type == 2) result = NDwgAddCircle(e.v[0], e.v[1], e.v[2]);
        else return 0;
        if (result != 1) return result;
    }
    return result;
}

int feedLeads(const std::vector<clusterLead>& leads)
{
    for (const clusterLead& lead : leads) {
        // The lead's own angle is passed only when kind is nonzero; otherwise the call gets -1.0.
        int result = lead.kind ? NDwgClusterLeadinsStart(4, lead.angle) : NDwgClusterLeadinsStart(3, -1.0);
        if (result != 1) return result;
        // A diameter of exactly -1.0 means no change call. Any other value is set inside the
        // started block, before the entities it is meant for.
        if (lead.cutterDiameter != -1.0 && (result = NDwgChangeCutterDia(lead.cutterDiameter)) != 1) return result;
        if ((result = feedLeadEntities(lead.entities)) != 1) return result;
        if ((result = NDwgClusterLeadinsEnd()) != 1) return result;
    }
    return 1;
}

} // namespace

// The name as given comes first, then the folders in order, then the bare name with an extension
// added. For "sub/bolt" and folder "lib" the tries are lib/sub/bolt, the same with .prf, .dxf and
// .geo, then lib/bolt in the same way. The first hit wins, so the order of the folders matters.
std::optional<std::string> dwgResolvePartFile(const std::string& name, const std::vector<std::string>& folders)
{
    if (name.empty()) return std::nullopt;
    if (auto found = ioFindFile(name)) return ioNormalizeSlashes(*found);
    const std::string normal = ioNormalizeSlashes(name);
    const std::string base(ioBaseName(normal));
    for (const std::string& folder : folders) {
        std::string dir = ioNormalizeSlashes(folder);
        if (!dir.empty() && dir.back() != '/') dir += '/';
        for (const std::string& candidate : {dir + normal, dir + base}) {
            if (auto found = ioFindFile(candidate)) return ioNormalizeSlashes(*found);
            // A name that already ends in a geometry extension doesn't get a second one.
            if (hasGeometryExtension(candidate)) continue;
            for (const char* extension : {".prf", ".dxf", ".geo"})
                if (auto found = ioFindFile(candidate + extension)) return ioNormalizeSlashes(*found);
        }
    }
    if (!hasGeometryExtension(normal))
        for (const char* extension : {".prf", ".dxf", ".geo"})
            if (auto found = ioFindFile(normal + extension)) return ioNormalizeSlashes(*found);
    return std::nullopt;
}

// Stops at the first entry that can't be resolved or added; the entries before it have been added
// by then. Each resolved entry's name is replaced by the path found, so the caller's list changes.
int dwgLoadPartFiles(std::vector<partFileEntry>& entries, const std::vector<std::string>& folders)
{
    for (partFileEntry& entry : entries) {
        const std::optional<std::string> path = dwgResolvePartFile(entry.name, folders);
        if (!path) return 0;
        entry.name = *path;
        const int result = NAddGroupMember(entry.name.c_str(), entry.count, entry.flag ? -2 : -1);
        if (result != 1) return result;
    }
    return 1;
}

// An empty group answers 1 with nothing added. The warning covers only an unreadable group file,
// not a member that can't be found, and warn may be left empty.
int groupFileLoad(const std::string& path, const std::vector<std::string>& folders,
                  const std::function<void(const std::string&)>& warn)
{
    groupFile group;
    if (groupFileRead(path, group) != groupRead) {
        if (warn) warn(ioFormat("Cannot read group data. %s ignored.", {std::string_view(path)}));
        return 0;
    }
    std::vector<partFileEntry> entries;
    for (const groupFileMember& m : group.members) entries.push_back({m.name, m.quantity, m.flag});
    return dwgLoadPartFiles(entries, folders);
}

// Within a block the lead-ins go before the lead-outs.
int clusterFeedLeadBlocks(const std::vector<clusterLeadBlock>& blocks)
{
    for (const clusterLeadBlock& block : blocks) {
        int result = feedLeads(block.leadIns);
        if (result != 1 || (result = feedLeads(block.leadOuts)) != 1) return result;
    }
    return 1;
}

int clusterFeedLeads(const clusterFile& cluster)
{
    NSetClusterUnifiedGeometry(0);
    int result = NDwgClusterGeomStart();
    if (result != 1) return result;
    if ((result = clusterFeedLeadBlocks(cluster.leadBlocks)) != 1) return result;
    return NDwgClusterGeomEnd();
}

// A cluster without a ".cls" file has no leads to feed and answers 1; a file that is there but
// can't be read answers 0.
int clusterReadLeadGeometry(const std::string& dataFolder, const std::string& clusterName)
{
    std::string folder = ioNormalizeSlashes(dataFolder);
    // An empty folder gets no slash, which would turn the name into a path from the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::optional<std::string> path = ioFindFile(folder + clusterName + ".cls");
    if (!path) return 1;
    clusterFile cluster;
    if (clusterFileRead(*path, cluster) != clusterRead) return 0;
    return clusterFeedLeads(cluster);
}

} // namespace zorafit
