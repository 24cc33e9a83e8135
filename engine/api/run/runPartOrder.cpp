#include "engine/api/run/runPartOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/api/run/runHookSteps.h"
#include "engine/base/nestEngine.h"

namespace zorafit {

namespace {

constexpr std::string_view twinPrefix = "Mirror";
constexpr double measureSlack = 1e-6;

bool startsWithTwinPrefix(std::string_view name)
{
    return name.size() >= twinPrefix.size() && nestNamesEqualNoCase(name.substr(0, twinPrefix.size()), twinPrefix);
}

std::string twinName(std::string_view name) { return std::string(twinPrefix) + std::string(name); }

std::string_view firstElementName(const partToBeNested& part)
{
    if (!part.cluster) return {};
    const clusterElement* first = part.cluster->members.find(0);
    return first ? first->nameView() : std::string_view{};
}

// b is a plain part named by one of cluster part a's elements (a twin by its parent's name).
bool belongsToCluster(const partToBeNested& a, const partToBeNested& b)
{
    if (a.clusterFlag != 1 || b.clusterFlag == 1 || !a.cluster) return false;
    for (int i = 0; i < a.cluster->members.count(); ++i) {
        const clusterElement* e = a.cluster->members.find(i);
        if (!e) continue;
        if (b.type.mirrorOption > 0 && nestNamesEqualNoCase(e->nameView(), b.parentView())) return true;
        if (nestNamesEqualNoCase(e->nameView(), b.nameView())) return true;
    }
    return false;
}

int measureCompare(const partToBeNested& a, const partToBeNested& b, const nestParameters& params, double ma, double mb)
{
    if (a.clusterFlag == 1 && b.clusterFlag != 1 && (belongsToCluster(a, b) || params.FitClusterFirst == 1))
        return a.priority < b.priority ? 1 : -1;
    if (b.clusterFlag == 1 && a.clusterFlag != 1 && (belongsToCluster(b, a) || params.FitClusterFirst == 1))
        return b.priority < a.priority ? -1 : 1;
    if (a.priority < b.priority) return 1;
    if (b.priority < a.priority) return -1;
    if (ma >= mb - measureSlack) {
        if (std::fabs(ma - mb) > measureSlack) return -1;
        return a.minQuantity < b.minQuantity ? 1 : -1;
    }
    return 1;
}

// The outer area and outer perimeter the part preparation measured.
double outerArea(const partToBeNested& p) { return p.type.measures[1]; }
double outerPerimeter(const partToBeNested& p) { return p.type.measures[3]; }

// The part a layout record stands for: a single-part grid by the part it was made from.
int findLayoutPart(const nestPartList& list, std::string_view name)
{
    for (int i = 0; i < list.count(); ++i) {
        const partToBeNested* p = list.at(i);
        std::string_view key = p->singlePartGrid ? p->parentView() : p->nameView();
        if (nestNamesEqualNoCase(key, name)) return i;
    }
    return -1;
}

// The copies of a part nested as a cluster of itself that one cluster holds; 0 for any other
// part. Such a part counts its clusters, while its layout records count its copies.
int selfClusterCopies(const partToBeNested& part)
{
    if (part.clusterFlag != 1 || !part.cluster || part.cluster->memberCount != 1) return 0;
    const clusterElement* element = part.cluster->members.find(0);
    if (!element || !nestNamesEqualNoCase(element->nameView(), part.nameView())) return 0;
    return std::max(element->copies(), 1);
}

void addCopies(partToBeNested& part, int a)
{
    if (part.stillToNest <= 0) part.optionalNested += a;
    else part.stillToNest -= a;
    part.totalNested += a;
}

void addCopiesByName(nestPartList& list, std::string_view name, int a)
{
    if (partToBeNested* p = list.at(list.findNoCase(name))) addCopies(*p, a);
}

// Moves a part whose cluster's first element is named by the part ahead of it to that place.
void moveGridParts(nestPartList& list, bool (*madeFrom)(const partToBeNested& grid, const partToBeNested& source))
{
    const int n = list.count();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (madeFrom(*list.at(j), *list.at(i))) std::swap(*list.at(i), *list.at(j));
}

} // namespace

runLayoutRepeat& runLayoutRepeatState() { return nestCurrentEngine().layerState<runLayoutRepeat>(); }

int partTwinCompare(const partToBeNested& a, const partToBeNested& b)
{
    std::string_view name = a.nameView();
    if (!startsWithTwinPrefix(name)) return -1;
    return name.substr(twinPrefix.size()) == b.nameView() ? 1 : -1;
}

int partAreaCompare(const partToBeNested& a, const partToBeNested& b, const nestParameters& params)
{
    return measureCompare(a, b, params, outerArea(a), outerArea(b));
}

int partPerimeterCompare(const partToBeNested& a, const partToBeNested& b, const nestParameters& params)
{
    return measureCompare(a, b, params, outerPerimeter(a), outerPerimeter(b));
}

void partListSortForRun(nestPartList& list, const nestParameters& params)
{
    const int n = list.count();
    if (params.PartSeqMethod == 1)
        runHookSortParts(list, 0, n, [&](const partToBeNested& a, const partToBeNested& b) {
            return partAreaCompare(a, b, params);
        });
    else if (params.PartSeqMethod == 2)
        list.selectionSort(
            0, n, [&](const partToBeNested& a, const partToBeNested& b) { return partPerimeterCompare(a, b, params); });
    list.selectionSort(0, n, partTwinCompare);

    moveGridParts(list, [](const partToBeNested& grid, const partToBeNested& source) {
        return grid.fitType == 3 && nestNamesEqualNoCase(firstElementName(grid), source.nameView());
    });
    if (nestParams().SinglePartGridParams == 1)
        moveGridParts(list, [](const partToBeNested& grid, const partToBeNested& source) {
            return grid.fitType == 3 && grid.singlePartGrid == 0 &&
                   nestNamesEqualNoCase(firstElementName(grid), source.parentView());
        });
}

int partSkipInPass(const nestPartList& list, const partToBeNested& part)
{
    if (startsWithTwinPrefix(part.parentView())) return 1;
    if (part.standAlone == 0) return 1;
    if (part.groupMode == -1 || partDoneMark(part) == 1) return 1;
    if (part.type.mirrorOption == 1 || part.type.mirrorOption == 2) {
        const partToBeNested* parent = list.at(list.findNoCase(part.parentView()));
        if (parent && partDoneMark(*parent) == 1) return 1;
    }
    return 0;
}

namespace {

// The layout's records with each twin's copies taken out of its part's shared record into a record
// of the twin's own, right after its part's, so that each is counted against its own quantities.
// Mirrored copies of a part without a twin in the list (a cluster's mirrored elements) stay.
std::vector<layoutRecord> splitTwinRecords(const nestPartList& list, const std::vector<layoutRecord>& layout)
{
    std::vector<layoutRecord> split;
    for (const layoutRecord& record : layout) {
        const partToBeNested* twin = record.twinCopies > 0 ? list.at(list.findExact(twinName(record.name))) : nullptr;
        if (!twin || (twin->type.mirrorOption != 1 && twin->type.mirrorOption != 2)) {
            split.push_back(record);
            continue;
        }
        layoutRecord own = record;
        own.mirrorOption = 0;
        own.parentName = "noParent";
        own.copies = record.copies - record.twinCopies;
        own.twinCopies = 0;
        if (own.copies > 0) split.push_back(own);
        split.push_back({twinName(record.name), twin->type.mirrorOption, record.name, record.twinCopies, 0});
    }
    return split;
}

} // namespace

int layoutCopiesPossible(const nestPartList& list, const std::vector<layoutRecord>& given)
{
    if (runLayoutRepeatState().notRepeatable) return 0;
    const std::vector<layoutRecord> layout = splitTwinRecords(list, given);
    int n = 1000000;
    bool first = true;
    bool found = false;
    int carried = 0;
    for (std::size_t r = 0; r < layout.size(); ++r) {
        const layoutRecord& record = layout[r];
        int c = record.copies + carried;
        carried = 0;
        if (r + 1 < layout.size()) {
            const layoutRecord& next = layout[r + 1];
            // A twin sharing its part's quantity counts the pair's copies against it; a half-count
            // twin holds its own half, and each half is counted by itself.
            if (next.mirrorOption == 1 && next.parentName == record.name) {
                carried = c;
                continue;
            }
        }
        const partToBeNested* part = list.at(findLayoutPart(list, record.name));
        if (part && selfClusterCopies(*part) > 0) c /= selfClusterCopies(*part);
        if (!part || c <= 0) continue;
        int p = 0;
        if (part->stillToNest > 0 && (part->groupMode == 0 || part->groupMode == -2)) p = part->stillToNest / c;
        else if (part->stillToNest > 0) p = (part->minQuantity - part->totalNested - part->optionalNested) / c;
        if (part->stillToNest > 0) found = true;
        n = first ? p : std::min(n, p);
        first = false;
        if (n <= 0) return 0;
    }
    // Each copy repeats the sheet's whole groups, which the groups' own copies bound.
    for (int i = 0; i < list.count(); ++i) {
        const partToBeNested& group = *list.at(i);
        if (group.groupMode == 1 && group.nestedOnSheet > 0)
            n = std::min(n, std::max(group.stillToNest, 0) / group.nestedOnSheet);
    }
    return found && n > 0 ? n : 0;
}

int layoutApplyCopies(nestPartList& list, const std::vector<layoutRecord>& given, int n)
{
    const std::vector<layoutRecord> layout = splitTwinRecords(list, given);
    for (const layoutRecord& record : layout) {
        partToBeNested* part = list.at(findLayoutPart(list, record.name));
        // A cluster of itself is counted below, by its clusters on the sheet.
        if (!part || selfClusterCopies(*part) > 0) continue;
        const int a = n * record.copies;
        addCopies(*part, a);
        const std::string name(part->nameView());
        if (part->type.mirrorOption == 1) {
            addCopiesByName(list, std::string(part->parentView()), a);
        } else if (part->type.mirrorOption == 2) {
            // A half-count twin keeps its own half; its part's total counts the pair's copies.
            if (partToBeNested* parent = list.at(list.findNoCase(part->parentView()))) parent->totalNested += a;
        } else if (part->type.mirrorOption == 0 && part->halfCount == 0 && part->parentView() == "noParent") {
            addCopiesByName(list, twinName(name), a);
        }
        part = list.at(list.findNoCase(name));
        if (part && part->clusterFlag == 1 && part->cluster && part->cluster->kind == clusterKindUser &&
            part->keepElementParts == 1) {
            const partClusterInfo cluster = *part->cluster;
            for (int i = 0; i < cluster.members.count(); ++i) {
                const clusterElement* e = cluster.members.find(i);
                if (!e) continue;
                addCopiesByName(list, e->nameView(), a * e->copies());
                addCopiesByName(list, twinName(e->nameView()), a * e->copies());
            }
        }
    }
    for (int i = 0; i < list.count(); ++i) {
        partToBeNested& p = *list.at(i);
        const int s = n * p.nestedOnSheet;
        if (p.clusterFlag == 1) {
            if (p.stillToNest <= 0) {
                p.optionalNested += s;
                if (p.optionalNested < 0) {
                    p.optionalNested = 0;
                    p.totalNested = p.maxQuantity;
                } else {
                    p.totalNested += s;
                }
            } else {
                p.stillToNest -= s;
                if (p.stillToNest < 0) {
                    p.stillToNest = 0;
                    p.totalNested = p.minQuantity;
                } else {
                    p.totalNested += s;
                }
            }
        } else if (p.groupMode == 1) {
            addCopies(p, s);
        }
    }
    return 1;
}

int partListCountRemaining(const nestPartList& list)
{
    int n = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->stillToNest > 0 && list.at(i)->groupMode != -1) ++n;
    return n;
}

} // namespace zorafit
