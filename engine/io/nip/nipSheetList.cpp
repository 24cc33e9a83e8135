/*
 * Reads a SHEETLIST group into list-level defaults and one record per sheet, and lists the result
 * as text. Rule tables tie key words to fields; the parse methods store through them and
 * nipSheetListLines prints through the same tables. The list is read in file order: each SHEET
 * group first receives a copy of the defaults as they stand, then its own entries overwrite them.
 * Groups inside a sheet become optional records that the sheet owns and that stay null when
 * nothing supplies them.
 */
#include "engine/io/nip/nipSheetList.h"

#include "engine/io/nip/nipFields.h"

namespace zorafit {

namespace {

using C = nipKeyTest;
using MT = NipMultiTorchSection;
using LA = NipLocalAreaSection;
using SD = NipSheetSidesSection;
using SH = NipSheetSection;
using SL = NipSheetListSection;

// A field added as a row here is both read and listed, as NipMultiTorchSection::parse and
// nipSheetListLines share the table. Its start value still has to be set in that parse.
const nipRule<MT> multiTorchRules[] = {
    {C::contains, "MAXIMUM_TORCHES", &MT::maximumTorches},
    {C::contains, "MINIMUM_DISTANCE", &MT::minimumDistance},
    {C::contains, "CUTOFF_UTIL", &MT::cutoffUtil},
    {C::contains, "TORCH_ROUND_OFF_FACTOR", &MT::torchRoundOffFactor},
    {C::contains, "MULTI_TORCH_METHOD", &MT::multiTorchMethod},
    {C::contains, "ALL_SINGLE_TORCH_LAST", &MT::allSingleTorchLast},
    {C::contains, "IF_OPTIMIZE", &MT::ifOptimize},
    {C::contains, "MAX_TORCH_CHANGES", &MT::maxTorchChanges},
    {C::contains, "IF_MIRROR_MT", &MT::ifMirrorMt},
    {C::contains, "IF_CONST_TORCH_DIST", &MT::ifConstTorchDist},
    {C::contains, "IF_SINGLE_TORCH_MIRROR_MT", &MT::ifSingleTorchMirrorMt},
    {C::contains, "COMPACT", &MT::compact},
    {C::contains, "TORCH_CONSTRAINTS", &MT::torchConstraints},
    {C::contains, "RAIL_DIRECTION", &MT::railDirection},
};

const nipRule<LA> localRules[] = {
    {C::contains, "XMIN", &LA::xMin},
    {C::contains, "XMAX", &LA::xMax},
    {C::contains, "YMIN", &LA::yMin},
    {C::contains, "YMAX", &LA::yMax},
    {C::contains, "IF_PREFER_LOCAL_AREA", &LA::ifPreferLocalArea},
};

// Written against the base class of the four sides, so the shear and collar records can use the
// same fields under different key words.
const nipRule<SD> sheetShearRules[] = {
    {C::contains, "SHEAR_TRIM_LEFT", &SD::left},
    {C::contains, "SHEAR_TRIM_RIGHT", &SD::right},
    {C::contains, "SHEAR_TRIM_TOP", &SD::top},
    {C::contains, "SHEAR_TRIM_BOTTOM", &SD::bottom},
};

const nipRule<SD> collarRules[] = {
    {C::contains, "COLLAR_LEFT", &SD::left},
    {C::contains, "COLLAR_RIGHT", &SD::right},
    {C::contains, "COLLAR_TOP", &SD::top},
    {C::contains, "COLLAR_BOTTOM", &SD::bottom},
};

// IF_NONUNIFORM_COLLAR contains the word COLLAR, so these two keys are compared whole; a contains
// test for COLLAR would accept both.
const nipRule<SH> sheetRules[] = {
    {C::contains, "NAME", &SH::name},
    {C::contains, "QUANTITY", &SH::quantity},
    {C::equals, "COLLAR", &SH::collar},
    {C::equals, "IF_NONUNIFORM_COLLAR", &SH::ifNonuniformCollar},
    {C::contains, "SHAPE", &SH::shape},
    {C::contains, "LENGTH", &SH::length},
    {C::contains, "WIDTH", &SH::width},
    {C::contains, "DIRECTION", &SH::direction},
    {C::contains, "CORNER", &SH::corner},
    {C::contains, "GRAIN", &SH::grain},
    {C::contains, "MULTI_CRN_TYPE", &SH::multiCrnType},
};

// Covers the fields of nipSheetDefaults only; a sheet's name, its nonuniform collar switch and its
// MULTI_CRN_TYPE have no list-level default.
const nipRule<SL> sheetListRules[] = {
    {C::contains, "QUANTITY", &SL::quantity}, {C::contains, "COLLAR", &SL::collar},
    {C::contains, "SHAPE", &SL::shape},       {C::contains, "LENGTH", &SL::length},
    {C::contains, "WIDTH", &SL::width},       {C::contains, "DIRECTION", &SL::direction},
    {C::contains, "CORNER", &SL::corner},     {C::contains, "GRAIN", &SL::grain},
};

bool nameHas(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

} // namespace

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
int NipMultiTorchSection::parse(Node& group)
{
    // A later MULTI_TORCH starts again from the start values.
    maximumTorches = maxTorchChanges = -9999;
    // These assignments repeat the member initializers of the class, so a changed start value has
    // to be changed in both places.
    minimumDistance = cutoffUtil = torchRoundOffFactor = -9999.0;
    multiTorchMethod = allSingleTorchLast = ifOptimize = ifMirrorMt = ifConstTorchDist = ifSingleTorchMirrorMt = "$";
    compact = "YES";
    torchConstraints = "DEFAULT";
    railDirection = "X";
    nipStoreEntries<MT>(*this, multiTorchRules, group);
    return 0;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

int NipLocalAreaSection::parse(Node& group)
{
    nipStoreEntries<LA>(*this, localRules, group);
    return 0;
}

int NipSheetShearParamsSection::parse(Node& group)
{
    nipStoreEntries<SD>(*this, sheetShearRules, group);
    return 0;
}

int NipSheetCollarParamsSection::parse(Node& group)
{
    nipStoreEntries<SD>(*this, collarRules, group);
    return 0;
}

// Expects the list's defaults to be in the record already: entries overwrite them one by one, and
// whatever the sheet does not give keeps the list's value.
int NipSheetSection::parse(Node& group)
{
    NipLinkedList* list = group.children();
    if (!list) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (!child) continue;
        if (!nipIsGroup(*child)) {
            if (!child->name().empty()) nipStoreEntry<SH>(*this, sheetRules, child->name(), nipEntryValue(*child));
            continue;
        }
        // Each of the four names is tested on its own: one group may feed several records.
        const std::string& childName = child->name();
        if (nameHas(childName, "MULTI_TORCH")) {
            multiTorch = std::make_unique<NipMultiTorchSection>();
            multiTorch->parse(*child);
        }
        if (nameHas(childName, "LOCAL")) {
            // Keeps an area copied from the list, so a sheet may change part of it: with XMIN 1
            // and XMAX 50 from the list and only XMAX 20 here, the sheet ends with 1 and 20. A
            // second LOCAL in the sheet adds to the first in the same way, while a second
            // MULTI_TORCH replaces its record.
            if (!localArea) localArea = std::make_unique<NipLocalAreaSection>();
            localArea->parse(*child);
        }
        if (nameHas(childName, "SHEET_SHEAR_PARAMS")) {
            shearParams = std::make_unique<NipSheetShearParamsSection>();
            shearParams->parse(*child);
        }
        if (nameHas(childName, "NONUNIFORM_COLLAR")) {
            collarParams = std::make_unique<NipSheetCollarParamsSection>();
            collarParams->parse(*child);
        }
    }
    return 0;
}

void NipSheetListSection::copyDefaultsInto(NipSheetSection& sheet) const
{
    // The cast limits the assignment to the shared defaults; the sheet's name and its tree links
    // are not touched.
    static_cast<nipSheetDefaults&>(sheet) = *this;
    if (listLocalArea) {
        // Each sheet gets an area of its own, so its LOCAL group cannot change the list's or
        // another sheet's. A field added to NipLocalAreaSection needs a line here too.
        sheet.localArea = std::make_unique<NipLocalAreaSection>();
        sheet.localArea->xMin = listLocalArea->xMin;
        sheet.localArea->xMax = listLocalArea->xMax;
        sheet.localArea->yMin = listLocalArea->yMin;
        sheet.localArea->yMax = listLocalArea->yMax;
        sheet.localArea->ifPreferLocalArea = listLocalArea->ifPreferLocalArea;
    }
}

// Only the sheets are emptied here. The defaults carry over from whatever the record held, which
// is nothing in NipReader::parse, as it makes a new record for each read.
int NipSheetListSection::parse(Node& group)
{
    sheets.clear();
    NipLinkedList* list = group.children();
    if (!list) return 0;
    for (int i = 0, n = list->count(); i < n; ++i) {
        Node* child = list->next();
        if (!child) continue;
        if (!nipIsGroup(*child)) {
            if (!child->name().empty()) nipStoreEntry<SL>(*this, sheetListRules, child->name(), nipEntryValue(*child));
        } else if (nameHas(child->name(), "SHEET")) {
            auto sheet = std::make_unique<NipSheetSection>();
            // Must come before the sheet's own parse, or the defaults would overwrite what the
            // sheet gives. Defaults count from where they stand: with LENGTH 100, a SHEET, LENGTH
            // 200 and another SHEET, the first sheet starts from 100 and the second from 200.
            copyDefaultsInto(*sheet);
            sheet->parse(*child);
            sheets.push_back(std::move(sheet));
        } else if (nameHas(child->name(), "LOCAL")) {
            // Unlike a sheet's LOCAL, a later one at list level starts from a new record and keeps
            // nothing of the earlier area. Sheets already read keep their copies.
            listLocalArea = std::make_unique<NipLocalAreaSection>();
            listLocalArea->parse(*child);
        }
    }
    return 0;
}

// Sheet lines show the values after the defaults were merged in, so an inherited length appears
// under the list and again under the sheet.
std::string nipSheetListLines(const NipSheetListSection& list)
{
    std::string out;
    nipListFields<SL>(out, "sheetlist.", list, sheetListRules);
    if (list.listLocalArea) nipListFields<LA>(out, "sheetlist.local.", *list.listLocalArea, localRules);
    int index = 0;
    for (const auto& sheet : list.sheets) {
        // The index is raised before use, so numbering starts at 1: the second sheet's collar
        // sides are listed under "sheet.2.collar.".
        const std::string prefix = "sheet." + std::to_string(++index) + ".";
        nipListFields<SH>(out, prefix, *sheet, sheetRules);
        if (sheet->multiTorch) nipListFields<MT>(out, prefix + "multi_torch.", *sheet->multiTorch, multiTorchRules);
        if (sheet->localArea) nipListFields<LA>(out, prefix + "local.", *sheet->localArea, localRules);
        if (sheet->shearParams) nipListFields<SD>(out, prefix + "shear.", *sheet->shearParams, sheetShearRules);
        if (sheet->collarParams) nipListFields<SD>(out, prefix + "collar.", *sheet->collarParams, collarRules);
    }
    return out;
}

} // namespace zorafit
